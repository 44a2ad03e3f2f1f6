/*
 * Holds the state of one piece of work and emits Changed after each real change; calls from an
 * owner that has been displaced fall through.
 */
#include "shell/WorkProgress.h"

#include <algorithm>
#include <utility>

namespace veltrano {

void WorkProgress::Start(Owner owner, int steps, std::string note, std::function<void()> cancel) {
    owner_ = owner;
    steps_ = std::max(steps, 1);
    done_ = 0;
    note_ = std::move(note);
    cancel_ = std::move(cancel);
    Changed.Emit();
}

void WorkProgress::Advance(Owner owner, int done) {
    // Clamped before the comparison: with 10 steps, 12 counts as 10, and reporting it again emits
    // nothing.
    done = std::clamp(done, 0, steps_);
    if (!RunningFor(owner) || done == done_)
        return;
    done_ = done;
    Changed.Emit();
}

void WorkProgress::Finish(Owner owner) {
    if (!RunningFor(owner))
        return;
    owner_ = nullptr;
    steps_ = 0;
    done_ = 0;
    note_.clear();
    cancel_ = nullptr;
    Changed.Emit();
}

void WorkProgress::Cancel() {
    if (!Running() || !cancel_)
        return;
    // The handler may finish the work, which lets go of it.
    const auto cancel = cancel_;
    // Runs a copy, because Finish empties cancel_ while the handler is still executing.
    cancel();
}

} // namespace veltrano

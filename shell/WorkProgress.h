#pragma once

#include "shell/Signal.h"

#include <functional>
#include <string>

namespace veltrano {

// Long work of the window that goes in steps (the baud-rate scan, the floor download), shown
// while it runs. One piece of work at a time: work that starts takes over from any other. Each
// piece of work names itself as its owner, so that the end of one cannot end another that has
// taken over. The note tells the user what can be done about it: whether it can be cancelled,
// and how; work that can be cancelled gives the handler that does it.
class WorkProgress {
public:
    using Owner = const void*;

    bool Running() const { return owner_ != nullptr; }
    bool RunningFor(Owner owner) const { return owner != nullptr && owner_ == owner; }
    // Steps done out of Steps(); both 0 while nothing runs.
    int Steps() const { return steps_; }
    int Done() const { return done_; }
    const std::string& Note() const { return note_; }
    bool Cancellable() const { return static_cast<bool>(cancel_); }

    // Starts the work at step 0 of `steps`.
    void Start(Owner owner, int steps, std::string note, std::function<void()> cancel = {});
    // `done` steps of the owner's work are done; nothing when other work runs.
    void Advance(Owner owner, int done);
    // The owner's work ended, whatever its outcome; nothing when other work runs.
    void Finish(Owner owner);
    // The user asks to stop the work: its cancel handler runs, which ends it.
    void Cancel();

    // Anything above changed.
    Signal<> Changed;

private:
    Owner owner_ = nullptr;
    int steps_ = 0;
    int done_ = 0;
    std::string note_;
    std::function<void()> cancel_;
};

} // namespace veltrano

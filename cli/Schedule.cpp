#include "cli/Schedule.h"

#include <algorithm>

namespace veltrano::cli {

Schedule::Clock::time_point Schedule::Next(Clock::time_point now) {
    if (period_ <= Clock::duration::zero())
        return std::max(now, start_);
    const Clock::time_point due = start_ + nextTick_ * period_;
    if (now <= due) {
        ++nextTick_;
        return due;
    }
    // Late: this read goes now, for the last tick that has passed; the ones before it are lost.
    nextTick_ = (now - start_) / period_ + 1;
    return now;
}

} // namespace veltrano::cli

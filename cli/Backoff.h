#pragma once

#include <algorithm>
#include <chrono>

namespace veltrano::cli {

// How long a gateway waits before it tries the broker again: 1 s after a connection broke or
// an attempt failed, then twice as long after each further failure, but never more than 30 s,
// so a broker that is back is found within half a minute and one that stays away is not
// hammered. A connection that was made starts the count again.
class Backoff {
public:
    static constexpr std::chrono::seconds kFirst{1};
    static constexpr std::chrono::seconds kLongest{30};

    // The wait before the next attempt; each call doubles the one after it.
    std::chrono::seconds Next() {
        const auto wait = next_;
        next_ = std::min(next_ * 2, kLongest);
        return wait;
    }
    void Reset() { next_ = kFirst; }

private:
    std::chrono::seconds next_ = kFirst;
};

} // namespace veltrano::cli

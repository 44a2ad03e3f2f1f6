#pragma once

#include <cstdint>
#include <ctime>

namespace veltrano {

// A wall-clock time in milliseconds since 1970 as whole seconds and the milliseconds after
// them, rounded down also before 1970, so the milliseconds are never negative.
struct SplitTime {
    std::time_t seconds = 0;
    int milliseconds = 0;
};
SplitTime SplitMilliseconds(std::int64_t millisecondsSinceEpoch);

// The C library's calendar of a moment in the computer's time zone, and in UTC; thread-safe on
// both kinds of system.
std::tm LocalCalendar(std::time_t seconds);
std::tm UtcCalendar(std::time_t seconds);

} // namespace veltrano

/*
 * Splits epoch milliseconds into whole seconds and a remainder of 0 to 999, and turns seconds into
 * local or UTC calendar fields.
 */
#include "shell/LocalClock.h"

namespace veltrano {

SplitTime SplitMilliseconds(std::int64_t millisecondsSinceEpoch) {
    std::int64_t seconds = millisecondsSinceEpoch / 1000;
    std::int64_t milliseconds = millisecondsSinceEpoch % 1000;
    // Division rounds toward zero, so -1 ms first gives 0 s and -1 ms; this corrects it to -1 s
    // and 999 ms.
    if (milliseconds < 0) {
        milliseconds += 1000;
        --seconds;
    }
    return {static_cast<std::time_t>(seconds), static_cast<int>(milliseconds)};
}

std::tm LocalCalendar(std::time_t seconds) {
    std::tm calendar{};
#ifdef _WIN32
    localtime_s(&calendar, &seconds);
#else
    localtime_r(&seconds, &calendar);
#endif
    return calendar;
}

std::tm UtcCalendar(std::time_t seconds) {
    std::tm calendar{};
#ifdef _WIN32
    gmtime_s(&calendar, &seconds);
#else
    gmtime_r(&seconds, &calendar);
#endif
    return calendar;
}

} // namespace veltrano

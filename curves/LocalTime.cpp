#include "curves/LocalTime.h"

#include "shell/LocalClock.h"

#include <array>
#include <cstdio>

namespace veltrano {

namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (month 1 to 12).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// A calendar read back as if it were UTC: seconds since 1970.
std::int64_t SecondsOf(const std::tm& calendar) {
    const std::int64_t days =
        DaysFromCivil(calendar.tm_year + 1900LL, static_cast<unsigned>(calendar.tm_mon + 1),
                      static_cast<unsigned>(calendar.tm_mday));
    return days * 86400 + calendar.tm_hour * 3600LL + calendar.tm_min * 60LL + calendar.tm_sec;
}

} // namespace

// Not every C library tells the offset of a local time (tm_gmtoff is POSIX only): it is the
// difference between the local and the UTC calendar of the same moment.
std::string IsoLocalTime(std::int64_t epochMs) {
    const SplitTime time = SplitMilliseconds(epochMs);
    const std::tm local = LocalCalendar(time.seconds);
    const std::int64_t offsetMinutes =
        (SecondsOf(local) - SecondsOf(UtcCalendar(time.seconds))) / 60;
    const std::int64_t offset = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;

    std::array<char, 40> text{};
    const int length =
        std::snprintf(text.data(), text.size(), "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d",
                      local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min, local.tm_sec, time.milliseconds, offsetMinutes < 0 ? '-' : '+',
                      static_cast<int>(offset / 60), static_cast<int>(offset % 60));
    return {text.data(), static_cast<std::size_t>(length)};
}

} // namespace veltrano

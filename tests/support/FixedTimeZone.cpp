#include "support/FixedTimeZone.h"

#include <cstdlib>
#include <ctime>

namespace veltrano::testing {

namespace {

void SetZone(const std::optional<std::string>& rule) {
#ifdef _WIN32
    _putenv_s("TZ", rule ? rule->c_str() : "");
    _tzset();
#else
    if (rule)
        setenv("TZ", rule->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
#endif
}

} // namespace

FixedTimeZone::FixedTimeZone(const std::string& rule) {
    if (const char* previous = std::getenv("TZ"))
        previous_ = previous;
    SetZone(rule);
}

FixedTimeZone::~FixedTimeZone() {
    SetZone(previous_);
}

std::int64_t LocalMilliseconds(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local)) * 1000;
}

} // namespace veltrano::testing

/*
 * Sets the process's TZ variable and has the C library reread it, keeping the earlier value so
 * that an unset variable comes back unset.
 */
#include "support/FixedTimeZone.h"

#include <cstdlib>
#include <ctime>

namespace veltrano::testing {

namespace {

void SetZone(const std::optional<std::string>& rule) {
#ifdef _WIN32
    // An empty value removes the variable here.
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

} // namespace veltrano::testing

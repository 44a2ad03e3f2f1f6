#pragma once

#include <optional>
#include <string>

namespace veltrano::testing {

// While it lives, the C library's local time follows the TZ rule given, in the POSIX form
// that glibc and the Windows C runtimes both read: "CST-8" is UTC+8, "EST5" UTC-5,
// "IST-5:30" UTC+5:30. The previous setting comes back after.
class FixedTimeZone {
public:
    explicit FixedTimeZone(const std::string& rule);
    ~FixedTimeZone();
    FixedTimeZone(const FixedTimeZone&) = delete;
    FixedTimeZone& operator=(const FixedTimeZone&) = delete;

private:
    std::optional<std::string> previous_;
};

} // namespace veltrano::testing

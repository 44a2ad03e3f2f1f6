#pragma once

#include <cstdint>
#include <string>

namespace veltrano {

// ISO 8601 text of a moment in the computer's local time, with milliseconds and the offset
// from UTC that held then: "2026-12-16T20:31:07.123+08:00". The time zone is the C library's
// (TZ, or the system's setting), daylight saving time included.
std::string IsoLocalTime(std::int64_t epochMs);

} // namespace veltrano

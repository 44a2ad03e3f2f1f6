#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace veltrano {

inline constexpr std::string_view kSentPrefix = "串口发送：";
inline constexpr std::string_view kReceivedPrefix = "串口接收：";

// A log line: the prefix, then every byte as two uppercase hex digits and one blank, so the
// line ends with a blank.
std::string FormatLogLine(std::string_view prefix, std::span<const std::uint8_t> bytes);

} // namespace veltrano

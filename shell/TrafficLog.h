#pragma once

#include "link/Bytes.h"

#include <cstdint>
#include <deque>
#include <limits>
#include <span>
#include <string>
#include <string_view>

namespace veltrano {

inline constexpr std::string_view kSentPrefix = "串口发送：";
inline constexpr std::string_view kReceivedPrefix = "串口接收：";

enum class Traffic : std::uint8_t { Sent, Received };

std::string_view PrefixOf(Traffic direction);

// A log line: the prefix, then every byte as two uppercase hex digits and one blank, so the
// line ends with a blank.
std::string FormatLogLine(std::string_view prefix, std::span<const std::uint8_t> bytes);

// The traffic log as it is kept: a direction and the frame's bytes for each line, and nothing
// else; a line's text is made when somebody asks for it. Polling once a second writes 172,800
// lines a day and the log has no limit, so a line costs its bytes and eight more. The storage
// grows in small blocks and never moves what it holds.
class FrameLog {
public:
    void Append(Traffic direction, std::span<const std::uint8_t> frame);
    void Clear();

    std::size_t Size() const { return ends_.size(); }

    Traffic Direction(std::size_t line) const;
    std::size_t FrameSize(std::size_t line) const { return End(line) - Begin(line); }
    // `count` bytes of the line's frame from byte `first` on.
    TMybuf Bytes(std::size_t line, std::size_t first = 0,
                 std::size_t count = std::numeric_limits<std::size_t>::max()) const;
    std::string Text(std::size_t line) const;

private:
    std::size_t Begin(std::size_t line) const { return line == 0 ? 0 : End(line - 1); }
    std::size_t End(std::size_t line) const { return static_cast<std::size_t>(ends_[line] >> 1); }

    std::deque<std::uint8_t> bytes_;
    // Where each line's frame ends in bytes_, shifted left by one; the low bit is the direction.
    std::deque<std::uint64_t> ends_;
};

} // namespace veltrano

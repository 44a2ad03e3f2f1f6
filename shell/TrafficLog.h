#pragma once

#include "link/Bytes.h"
#include "link/HexDigits.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrano {

inline constexpr std::string_view kSentPrefix = "串口发送：";
inline constexpr std::string_view kReceivedPrefix = "串口接收：";

enum class Traffic : std::uint8_t { Sent, Received };

std::string_view PrefixOf(Traffic direction);

// A log line: the prefix, then every byte as two uppercase hex digits and one blank, so the
// line ends with a blank.
std::string FormatLogLine(std::string_view prefix, std::span<const std::uint8_t> bytes);
// The two digits and the blank of one byte of a log line.
inline void AppendLogByte(std::string& line, std::uint8_t byte) {
    line += kUpperHexDigits[byte >> 4];
    line += kUpperHexDigits[byte & 0x0F];
    line += ' ';
}

// Wall-clock time in milliseconds since 1970-01-01 UTC.
using WallClock = std::function<std::int64_t()>;
std::int64_t SystemWallClock();

// "2026-12-16 20:31:07.123": the local date and time of a log line, to the millisecond.
std::string FormatLogTime(std::int64_t millisecondsSinceEpoch);
inline constexpr std::size_t kLogTimeLength = 23;

// The same for many lines in a row: the local date and time are looked up once a second.
class LogTimeFormatter {
public:
    // Valid until the next call.
    std::string_view operator()(std::int64_t millisecondsSinceEpoch);

private:
    std::int64_t second_ = std::numeric_limits<std::int64_t>::min();
    std::string text_;
};
// What stands between a line's time and its text where both are shown.
inline constexpr std::string_view kLogTimeSeparator = "  ";

// The traffic log as it is kept: a direction, the time and the frame's bytes for each line,
// and nothing else; a line's text is made when somebody asks for it. Polling once a second
// writes 172,800 lines a day and the log has no limit, so a line costs its bytes and eight
// more. The storage grows in small blocks and never moves what it holds.
class FrameLog {
public:
    void Append(Traffic direction, std::span<const std::uint8_t> frame,
                std::int64_t millisecondsSinceEpoch);
    void Clear();

    std::size_t Size() const { return entries_.size(); }

    Traffic Direction(std::size_t line) const;
    std::int64_t Time(std::size_t line) const;
    std::size_t FrameSize(std::size_t line) const;
    // `count` bytes of the line's frame from byte `first` on.
    TMybuf Bytes(std::size_t line, std::size_t first = 0,
                 std::size_t count = std::numeric_limits<std::size_t>::max()) const;
    std::string Text(std::size_t line) const;
    // The time, two blanks and the text: the line as a saved log holds it.
    std::string TimedText(std::size_t line) const;
    // Calls `each` with every byte of the line's frame, in order, without copying the frame.
    template <typename Each> void ForEachByte(std::size_t line, Each each) const {
        const auto first = bytes_.begin() + static_cast<std::ptrdiff_t>(Begin(line));
        const auto last = bytes_.begin() + static_cast<std::ptrdiff_t>(End(line));
        for (auto byte = first; byte != last; ++byte)
            each(*byte);
    }

private:
    // Lines are kept in blocks: a block holds where its bytes start and the time of its first
    // line, and each line only its end and time relative to that, in 32 bits each. A block
    // ends after kLinesPerBlock lines, or sooner when a line's time lies more than 24 days
    // from the block's first (a long pause, or a clock set far back).
    static constexpr std::size_t kLinesPerBlock = 4096;
    struct Block {
        std::size_t firstLine;
        std::uint64_t firstByte;
        std::int64_t firstTime;
    };
    struct Entry {
        std::uint32_t endAndDirection; // end of the frame in the block's bytes << 1 | received
        std::int32_t timeOffset;       // milliseconds after the block's first line
    };

    const Block& BlockOf(std::size_t line) const;
    std::size_t Begin(std::size_t line) const;
    std::size_t End(std::size_t line) const;

    std::deque<std::uint8_t> bytes_;
    std::deque<Entry> entries_;
    std::vector<Block> blocks_;
};

} // namespace veltrano

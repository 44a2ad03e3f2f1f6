/*
 * Stores frames end to end in one byte queue, with a small entry for each line and blocks that
 * hold the 64-bit byte position and time from which the entries' 32-bit values count. Append
 * decides when a new block starts; the readers find a line's block first and add its base to the
 * entry. A line's start is not stored: it is the end of the line before, or the block's first
 * byte. Times become text through a formatter that remembers the last second it wrote.
 */
#include "shell/TrafficLog.h"

#include "shell/LocalClock.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace veltrano {

namespace {

// A line's end within its block is kept in 31 bits.
constexpr std::uint64_t kMostBlockBytes = 0x7FFF'FFFF;

// In milliseconds, 32 signed bits reach about 24.8 days either way, so a clock set back a little
// still fits as a negative offset.
bool FitsTimeOffset(std::int64_t offset) {
    return offset >= std::numeric_limits<std::int32_t>::min() &&
           offset <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

std::string_view PrefixOf(Traffic direction) {
    return direction == Traffic::Sent ? kSentPrefix : kReceivedPrefix;
}

std::string FormatLogLine(std::string_view prefix, std::span<const std::uint8_t> bytes) {
    std::string line(prefix);
    line.reserve(prefix.size() + 3 * bytes.size());
    for (const std::uint8_t byte : bytes)
        AppendLogByte(line, byte);
    return line;
}

std::int64_t SystemWallClock() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string FormatLogTime(std::int64_t millisecondsSinceEpoch) {
    LogTimeFormatter format;
    return std::string(format(millisecondsSinceEpoch));
}

// The calendar is worked out only when the second changes; otherwise just the last three digits
// are overwritten, 123 giving '1', '2', '3'. The view points into text_, so the next call changes
// what it shows.
std::string_view LogTimeFormatter::operator()(std::int64_t millisecondsSinceEpoch) {
    const SplitTime time = SplitMilliseconds(millisecondsSinceEpoch);
    if (time.seconds != second_) {
        const std::tm local = LocalCalendar(time.seconds);
        char text[64];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.000", local.tm_year + 1900,
                      local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
        text_ = text;
        second_ = time.seconds;
    }
    const int ms = time.milliseconds;
    char* digits = text_.data() + text_.size() - 3;
    digits[0] = static_cast<char>('0' + ms / 100);
    digits[1] = static_cast<char>('0' + ms / 10 % 10);
    digits[2] = static_cast<char>('0' + ms % 10);
    return text_;
}

void FrameLog::Append(Traffic direction, std::span<const std::uint8_t> frame,
                      std::int64_t millisecondsSinceEpoch) {
    const std::uint64_t end = bytes_.size() + frame.size();
    bool startsBlock =
        blocks_.empty() || entries_.size() - blocks_.back().firstLine >= kLinesPerBlock;
    if (!startsBlock) {
        const Block& block = blocks_.back();
        startsBlock = !FitsTimeOffset(millisecondsSinceEpoch - block.firstTime) ||
                      end - block.firstByte > kMostBlockBytes;
    }
    if (startsBlock)
        blocks_.push_back({entries_.size(), bytes_.size(), millisecondsSinceEpoch});
    // Taken only now, because push_back may have moved the blocks. In a block just started,
    // endInBlock is the frame's own size.
    const Block& block = blocks_.back();
    const std::uint64_t endInBlock = end - block.firstByte;
    if (endInBlock > kMostBlockBytes)
        throw std::length_error("A log line of more than 2 GB");

    bytes_.insert(bytes_.end(), frame.begin(), frame.end());
    // The end sits above the direction bit: a block opening with 8 bytes received stores 8 << 1 |
    // 1 = 17, and 8 bytes sent next store 16 << 1 = 32.
    entries_.push_back(
        {static_cast<std::uint32_t>(endInBlock << 1 | (direction == Traffic::Received ? 1 : 0)),
         static_cast<std::int32_t>(millisecondsSinceEpoch - block.firstTime)});
}

void FrameLog::Clear() {
    // Swapping with empty ones gives the blocks back, which clear() would partly keep.
    std::deque<std::uint8_t>().swap(bytes_);
    std::deque<Entry>().swap(entries_);
    std::vector<Block>().swap(blocks_);
}

// The line must exist: with no blocks, size() - 1 would wrap around.
const FrameLog::Block& FrameLog::BlockOf(std::size_t line) const {
    // Blocks are full unless a time forced an early one, so the first guess mostly holds.
    const std::size_t guess = std::min(line / kLinesPerBlock, blocks_.size() - 1);
    if (blocks_[guess].firstLine <= line &&
        (guess + 1 == blocks_.size() || line < blocks_[guess + 1].firstLine))
        return blocks_[guess];
    const auto after = std::upper_bound(
        blocks_.begin(), blocks_.end(), line,
        [](std::size_t wanted, const Block& block) { return wanted < block.firstLine; });
    return *(after - 1);
}

std::size_t FrameLog::Begin(std::size_t line) const {
    const Block& block = BlockOf(line);
    if (line == block.firstLine)
        return static_cast<std::size_t>(block.firstByte);
    return static_cast<std::size_t>(block.firstByte + (entries_[line - 1].endAndDirection >> 1));
}

std::size_t FrameLog::End(std::size_t line) const {
    return static_cast<std::size_t>(BlockOf(line).firstByte +
                                    (entries_[line].endAndDirection >> 1));
}

// Subtracts ends within one block, so a single block lookup is enough where Begin and End would
// need two.
std::size_t FrameLog::FrameSize(std::size_t line) const {
    const Block& block = BlockOf(line);
    const std::uint32_t begin =
        line == block.firstLine ? 0 : entries_[line - 1].endAndDirection >> 1;
    return (entries_[line].endAndDirection >> 1) - begin;
}

Traffic FrameLog::Direction(std::size_t line) const {
    return (entries_[line].endAndDirection & 1) != 0 ? Traffic::Received : Traffic::Sent;
}

std::int64_t FrameLog::Time(std::size_t line) const {
    return BlockOf(line).firstTime + entries_[line].timeOffset;
}

TMybuf FrameLog::Bytes(std::size_t line, std::size_t first, std::size_t count) const {
    const std::size_t begin = Begin(line);
    const std::size_t size = End(line) - begin;
    // Clamped before count, so size - first cannot wrap: of 8 bytes, first 6 and count 5 give the
    // last 2, and a first past the end gives none.
    first = std::min(first, size);
    count = std::min(count, size - first);
    const auto from = bytes_.begin() + static_cast<std::ptrdiff_t>(begin + first);
    return TMybuf(from, from + static_cast<std::ptrdiff_t>(count));
}

std::string FrameLog::Text(std::size_t line) const {
    return FormatLogLine(PrefixOf(Direction(line)), Bytes(line));
}

std::string FrameLog::TimedText(std::size_t line) const {
    std::string text = FormatLogTime(Time(line));
    text += kLogTimeSeparator;
    text += Text(line);
    return text;
}

} // namespace veltrano

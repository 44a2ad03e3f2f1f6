#include "shell/TrafficLog.h"

#include "link/Codec.h"

#include <algorithm>

namespace veltrano {

std::string_view PrefixOf(Traffic direction) {
    return direction == Traffic::Sent ? kSentPrefix : kReceivedPrefix;
}

std::string FormatLogLine(std::string_view prefix, std::span<const std::uint8_t> bytes) {
    std::string line(prefix);
    line.reserve(prefix.size() + 3 * bytes.size());
    for (const std::uint8_t byte : bytes) {
        line += HexByte(byte);
        line += ' ';
    }
    return line;
}

void FrameLog::Append(Traffic direction, std::span<const std::uint8_t> frame) {
    bytes_.insert(bytes_.end(), frame.begin(), frame.end());
    ends_.push_back(static_cast<std::uint64_t>(bytes_.size()) << 1 |
                    static_cast<std::uint64_t>(direction == Traffic::Received ? 1 : 0));
}

void FrameLog::Clear() {
    // Swapping with empty ones gives the blocks back, which clear() would partly keep.
    std::deque<std::uint8_t>().swap(bytes_);
    std::deque<std::uint64_t>().swap(ends_);
}

Traffic FrameLog::Direction(std::size_t line) const {
    return (ends_[line] & 1) != 0 ? Traffic::Received : Traffic::Sent;
}

TMybuf FrameLog::Bytes(std::size_t line, std::size_t first, std::size_t count) const {
    const std::size_t size = FrameSize(line);
    first = std::min(first, size);
    count = std::min(count, size - first);
    const auto begin = bytes_.begin() + static_cast<std::ptrdiff_t>(Begin(line) + first);
    return TMybuf(begin, begin + static_cast<std::ptrdiff_t>(count));
}

std::string FrameLog::Text(std::size_t line) const {
    return FormatLogLine(PrefixOf(Direction(line)), Bytes(line));
}

} // namespace veltrano

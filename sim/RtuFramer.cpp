#include "sim/RtuFramer.h"

#include "sim/RtuCrc.h"

namespace sensorsim {

namespace {

constexpr std::size_t kMaxFrameSize = 256; // largest RTU frame
constexpr std::size_t kFixedSize = 8;
constexpr std::size_t kByteCountAt = 6;
constexpr std::size_t kMinFrameSize = 4; // address, function, CRC

// nullopt: the length cannot be told (yet) from the bytes at hand.
std::optional<std::size_t> ExpectedLength(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 2)
        return std::nullopt;
    const std::uint8_t function = bytes[1];
    if (function >= 0x01 && function <= 0x06)
        return kFixedSize;
    if (function == 0x0F || function == 0x10) {
        if (bytes.size() <= kByteCountAt)
            return std::nullopt;
        return kByteCountAt + 1 + bytes[kByteCountAt] + 2;
    }
    return std::nullopt;
}

} // namespace

void RtuFramer::Push(std::span<const std::uint8_t> bytes) {
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    // Nothing longer than one frame can be a frame; keep only what could still become one.
    if (buffer_.size() > kMaxPendingBytes)
        buffer_.erase(buffer_.begin(), buffer_.end() - static_cast<std::ptrdiff_t>(kMaxFrameSize));
}

std::optional<veltrano::TMybuf> RtuFramer::NextFrame() {
    // The earliest complete frame wins; whatever lies before it is noise. An incomplete frame
    // at the front keeps waiting for its remaining bytes.
    for (std::size_t start = 0; start + kMinFrameSize <= buffer_.size(); ++start) {
        const auto rest = std::span(buffer_).subspan(start);
        const auto length = ExpectedLength(rest);
        if (!length || rest.size() < *length || !HasValidCrc(rest.first(*length)))
            continue;
        const auto first = buffer_.begin() + static_cast<std::ptrdiff_t>(start);
        const auto end = first + static_cast<std::ptrdiff_t>(*length);
        veltrano::TMybuf frame(first, end);
        buffer_.erase(buffer_.begin(), end);
        return frame;
    }
    return std::nullopt;
}

std::optional<veltrano::TMybuf> RtuFramer::TakeAtSilence() {
    veltrano::TMybuf frame;
    frame.swap(buffer_);
    if (frame.size() < kMinFrameSize || frame.size() > kMaxFrameSize || !HasValidCrc(frame))
        return std::nullopt;
    return frame;
}

} // namespace sensorsim

#pragma once

#include "link/Bytes.h"

#include <cstdint>
#include <optional>
#include <span>

namespace sensorsim {

// Cuts the received byte stream into RTU frames.
//
// Functions 01 to 06 have 8-byte requests and 0F/10 carry their byte count in byte 6, so those
// frames are taken as soon as they are complete, even behind line noise: the first position
// where such a frame with a valid CRC starts wins. Frames of other functions have no known
// length and end with the 3.5-character silence of the line, which also throws away whatever
// noise or partial frame is left.
class RtuFramer {
public:
    void Push(std::span<const std::uint8_t> bytes);

    // The next complete frame with a valid CRC, if the buffer holds one.
    std::optional<veltrano::TMybuf> NextFrame();

    // The line has been silent for 3.5 characters: the buffered bytes form one frame if their
    // CRC is valid. The buffer is empty afterwards.
    std::optional<veltrano::TMybuf> TakeAtSilence();

    bool HasPendingBytes() const { return !buffer_.empty(); }
    std::size_t PendingBytes() const { return buffer_.size(); }
    // No more bytes are ever held: what could still become a frame, and one frame more.
    static constexpr std::size_t kMaxPendingBytes = 2 * 256;
    void Clear() { buffer_.clear(); }

private:
    veltrano::TMybuf buffer_;
};

} // namespace sensorsim

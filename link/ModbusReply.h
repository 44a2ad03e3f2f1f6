#pragma once

#include "link/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

namespace veltrano {

enum class FunctionCode : std::uint8_t {
    ReadHolding = 0x03,
    WriteSingle = 0x06,
    WriteMultiple = 0x10,
};

// A reply too short for the decoder that reads it.
class ShortReplyError : public std::runtime_error {
public:
    ShortReplyError();
};

// Throws ShortReplyError unless the reply reaches byte position highestIndex.
void RequireReplyBytes(std::span<const std::uint8_t> reply, std::size_t highestIndex);

// The register values of a function-03 reply: address, 03, byte count, then register k in
// bytes 3 + 2k (high) and 4 + 2k (low), then the CRC. The byte count is not trusted: the
// length is checked once, when the view is made, so a decoder that makes its view before it
// writes anything changes nothing on a short reply.
class HoldingRegisters {
public:
    static constexpr std::size_t kFirstValueByte = 3;

    // Throws ShortReplyError unless the reply holds `count` registers.
    HoldingRegisters(std::span<const std::uint8_t> reply, std::size_t count);

    std::uint8_t High(std::size_t k) const { return reply_[HighByteAt(k)]; }
    std::uint8_t Low(std::size_t k) const { return reply_[HighByteAt(k) + 1]; }
    std::uint16_t Unsigned(std::size_t k) const {
        return static_cast<std::uint16_t>(High(k) << 8 | Low(k));
    }
    // Values from 32768 stand for value - 65536.
    std::int16_t Signed(std::size_t k) const { return static_cast<std::int16_t>(Unsigned(k)); }

private:
    std::size_t HighByteAt(std::size_t k) const;

    std::span<const std::uint8_t> reply_;
    std::size_t count_;
};

} // namespace veltrano

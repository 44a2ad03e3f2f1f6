#pragma once

#include "link/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace veltrano {

enum class FunctionCode : std::uint8_t {
    ReadHolding = 0x03,
    WriteSingle = 0x06,
    WriteMultiple = 0x10,
};

// An exception reply carries the function asked with this bit set, then the exception code.
inline constexpr std::uint8_t kExceptionFlag = 0x80;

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

// 00 03 02 00 xx: one register read at bus address 0, the answer to the address query and to
// the baud-rate probe alike; xx is the register's low byte.
bool IsAddressZeroReply(std::span<const std::uint8_t> reply);

// How a careful master judges a reply to its request, which the window never does: it must
// come from the address asked, carry the function asked, have the length that function's
// reply has, and end with a good checksum. An exception reply (function + 0x80, a code) is
// recognised by its own checksum.
struct ReplyVerdict {
    enum class Problem {
        None,
        Exception,     // the device refused the request; see exceptionCode
        WrongAddress,  // another device, or garbage
        WrongFunction, // a reply to something else
        WrongLength,   // cut short, or more than one frame
        BadChecksum,
    };
    Problem problem = Problem::None;
    std::uint8_t exceptionCode = 0;

    bool Ok() const { return problem == Problem::None; }
};

ReplyVerdict JudgeReply(std::span<const std::uint8_t> reply, std::uint8_t address,
                        FunctionCode function, std::size_t expectedLength);

// The standard name of a Modbus exception code ("illegal data address" for 02).
std::string ExceptionName(std::uint8_t code);

} // namespace veltrano

#pragma once

#include "link/Bytes.h"
#include "link/ModbusReply.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

namespace veltrano::cli {

// The reply a request asks for, as a Modbus master knows it before the first byte comes:
// from the address asked, with the function asked, of one length, beginning with the bytes
// the function repeats from the request:
//
//   03 read holding     address, 03, byte count (2 a register), values, CRC
//   06 write single     the request itself: address, 06, register, value, CRC
//   10 write multiple   address, 10, first register, quantity, CRC
//
// or else an exception reply: address, function + 80, exception code, CRC (5 bytes).
class ExpectedReply {
public:
    static constexpr std::size_t kExceptionLength = 5;

    // The reply to a request frame of function 03, 06 or 10, CRC included; any other frame is
    // a programming error (std::invalid_argument).
    static ExpectedReply To(std::span<const std::uint8_t> request);

    std::uint8_t From() const { return head_[0]; }
    FunctionCode Function() const { return static_cast<FunctionCode>(head_[1]); }
    // Of the normal reply; an exception reply is shorter.
    std::size_t Length() const { return length_; }

    // Whether the bytes come so far make the reply whole already: exactly its length, or an
    // exception reply, and a checksum that holds.
    bool IsWhole(std::span<const std::uint8_t> received) const;
    // Whether they can still become it: fewer bytes, beginning as the reply or an exception
    // reply begins. Such a reply is waited for until its deadline, however the line pauses;
    // anything else ends with the line's silence.
    bool IsBeginning(std::span<const std::uint8_t> received) const;

    // What is wrong with a reply taken whole, in words for a message ("a reply whose checksum
    // is wrong", an exception with its code); nothing when it is the reply asked for.
    std::optional<std::string> Fault(std::span<const std::uint8_t> reply) const;

private:
    ExpectedReply(TMybuf head, std::size_t length) : head_(std::move(head)), length_(length) {}

    TMybuf head_;
    std::size_t length_;
};

// The device did not answer, answered with an exception, or its answer failed a check.
class DeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the program needs of the serial line: one transaction at a time.
class Line {
public:
    virtual ~Line() = default;
    // Clears what came in since the last transaction, sends the frame and collects the bytes
    // that answer it: until they make the expected reply whole, until the line falls silent
    // after bytes that cannot become it, or until the reply's deadline. Nothing when no byte
    // came by the deadline.
    virtual std::optional<TMybuf> Exchange(const TMybuf& frame, const ExpectedReply& expected) = 0;
    // Closes the port and opens it again at another rate.
    virtual void Reopen(int baudRate) = 0;
};

// One transaction: the request goes out, its reply comes back whole before its deadline and
// passes every check (address, function, length, checksum, and what it repeats of the
// request), or DeviceError says what went wrong. Every command's requests go this way.
TMybuf Transact(Line& line, const TMybuf& request);

} // namespace veltrano::cli

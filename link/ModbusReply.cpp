/*
 * Checks received Modbus RTU replies before values are taken from them. HoldingRegisters tests the
 * length once, at construction, and then reads from the caller's bytes without copying them, so
 * those bytes must outlive the view. JudgeReply is the stricter path: it compares address,
 * function, length and checksum in that order and returns the first mismatch as a verdict instead
 * of throwing.
 */
#include "link/ModbusReply.h"

#include "link/Unit_CRC.h"

namespace veltrano {

ShortReplyError::ShortReplyError() : std::runtime_error("Reply too short for its decoder") {}

void RequireReplyBytes(std::span<const std::uint8_t> reply, std::size_t highestIndex) {
    // highestIndex is a position, not a length: index 6 needs seven bytes.
    if (reply.size() <= highestIndex)
        throw ShortReplyError();
}

HoldingRegisters::HoldingRegisters(std::span<const std::uint8_t> reply, std::size_t count)
    : reply_(reply), count_(count) {
    // Two registers end at index 3 + 4 - 1 = 6; the CRC behind them is not required. A count of
    // zero accepts a reply of any length, even an empty one.
    if (count > 0)
        RequireReplyBytes(reply, kFirstValueByte + 2 * count - 1);
}

// A register outside the view is a decoder's own mistake, not a short reply.
std::size_t HoldingRegisters::HighByteAt(std::size_t k) const {
    if (k >= count_)
        throw std::out_of_range("Register outside the reply's view");
    return kFirstValueByte + 2 * k;
}

namespace {

constexpr std::size_t kExceptionReplyLength = 5;

// The checksum of a frame's bytes before its last two, which hold it low byte first.
bool ChecksumHolds(std::span<const std::uint8_t> frame) {
    // Must precede the subtraction below, which would wrap around for a frame of fewer than two
    // bytes.
    if (frame.size() < 3)
        return false;
    const std::uint16_t crc = TableCrc16(kCrc16Seed, frame.first(frame.size() - 2));
    // A CRC of 0x1234 has to arrive as 34, then 12.
    return frame[frame.size() - 2] == (crc & 0xFF) && frame[frame.size() - 1] == (crc >> 8);
}

} // namespace

bool IsAddressZeroReply(std::span<const std::uint8_t> reply) {
    return reply.size() >= 5 && reply[0] == 0x00 &&
           reply[1] == static_cast<std::uint8_t>(FunctionCode::ReadHolding) && reply[2] == 0x02 &&
           reply[3] == 0x00;
}

ReplyVerdict JudgeReply(std::span<const std::uint8_t> reply, std::uint8_t address,
                        FunctionCode function, std::size_t expectedLength) {
    using Problem = ReplyVerdict::Problem;
    if (reply.empty() || reply[0] != address)
        return {Problem::WrongAddress};
    const auto code = static_cast<std::uint8_t>(function);
    // Tested before the plain function code, since an exception to 03 arrives as 83 and would
    // otherwise count as WrongFunction. Its length is fixed, so expectedLength plays no part here.
    if (reply.size() >= 2 && reply[1] == (code | kExceptionFlag)) {
        if (reply.size() != kExceptionReplyLength)
            return {Problem::WrongLength};
        if (!ChecksumHolds(reply))
            return {Problem::BadChecksum};
        return {Problem::Exception, reply[2]};
    }
    if (reply.size() < 2 || reply[1] != code)
        return {Problem::WrongFunction};
    if (reply.size() != expectedLength)
        return {Problem::WrongLength};
    if (!ChecksumHolds(reply))
        return {Problem::BadChecksum};
    return {};
}

std::string ExceptionName(std::uint8_t code) {
    switch (code) {
    case 0x01:
        return "illegal function";
    case 0x02:
        return "illegal data address";
    case 0x03:
        return "illegal data value";
    case 0x04:
        return "server device failure";
    case 0x05:
        return "acknowledge";
    case 0x06:
        return "server device busy";
    case 0x08:
        return "memory parity error";
    case 0x0A:
        return "gateway path unavailable";
    case 0x0B:
        return "gateway target device failed to respond";
    default:
        return "unknown exception";
    }
}

} // namespace veltrano

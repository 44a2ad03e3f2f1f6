/*
 * Works out from a request what its reply must look like, and holds the received bytes against
 * that. Transact derives the ExpectedReply and hands it to the Line, which can ask it while bytes
 * arrive whether to stop or wait on. What the Line returns may still be partial or foreign, so
 * Fault has the last word, and its text becomes the DeviceError's message.
 */
#include "cli/Transaction.h"

#include "link/Codec.h"
#include "link/Unit_CRC.h"

#include <algorithm>

namespace veltrano::cli {

namespace {

constexpr std::uint8_t kExceptionFlag = 0x80;
// Address, function, byte count; then the values and the CRC.
constexpr std::size_t kReadHead = 3;
// Address, function, register, value or quantity: what a write's acknowledgement repeats.
constexpr std::size_t kWriteHead = 6;
constexpr std::size_t kWriteReplyLength = 8;
constexpr std::size_t kCrcBytes = 2;

// The size check comes first because the subtraction below would wrap for a frame shorter than its
// CRC. The CRC covers all bytes before it and travels low byte first: 1234 (hex) ends the frame as
// 34 12.
bool ChecksumHolds(std::span<const std::uint8_t> frame) {
    if (frame.size() <= kCrcBytes)
        return false;
    const std::uint16_t crc = TableCrc16(kCrc16Seed, frame.first(frame.size() - kCrcBytes));
    return frame[frame.size() - 2] == (crc & 0xFF) && frame[frame.size() - 1] == (crc >> 8);
}

// The caller must make sure that the byte after `at` exists too.
std::string Word(std::span<const std::uint8_t> bytes, std::size_t at) {
    return HexByte(bytes[at]) + HexByte(bytes[at + 1]);
}

std::string Describe(const ReplyVerdict& verdict, std::span<const std::uint8_t> reply) {
    using Problem = ReplyVerdict::Problem;
    switch (verdict.problem) {
    case Problem::None:
        break;
    case Problem::Exception:
        return "the device refused the request with exception " + HexByte(verdict.exceptionCode) +
               " (" + ExceptionName(verdict.exceptionCode) + ")";
    case Problem::WrongAddress:
        // An empty reply has no address byte to name, so it is told apart before reply[0] is read.
        return reply.empty() ? "an empty reply"
                             : "a reply from address " + HexByte(reply[0]) + " instead";
    case Problem::WrongFunction:
        return "a reply to another request";
    case Problem::WrongLength:
        return "a reply of " + std::to_string(reply.size()) + " bytes, which is not whole";
    case Problem::BadChecksum:
        return "a reply whose checksum is wrong";
    }
    return "an unexpected reply";
}

} // namespace

ExpectedReply ExpectedReply::To(std::span<const std::uint8_t> request) {
    constexpr std::size_t kFixedRequestLength = 8;
    if (request.size() >= kFixedRequestLength) {
        switch (static_cast<FunctionCode>(request[1])) {
        case FunctionCode::ReadHolding: {
            // The quantity is sent high byte first: 00 0A asks for 10 registers, so the reply
            // counts 20 bytes and is 3 + 20 + 2 = 25 long. The count is a single byte, which holds
            // up to 127 registers.
            const std::size_t quantity = std::size_t{request[4]} << 8 | request[5];
            return {{request[0], request[1], static_cast<std::uint8_t>(2 * quantity)},
                    kReadHead + 2 * quantity + kCrcBytes};
        }
        case FunctionCode::WriteSingle:
        case FunctionCode::WriteMultiple:
            // For a single write these six bytes are the whole request but its CRC; for a multiple
            // write they stop before its byte count and values, which the reply does not repeat.
            return {TMybuf(request.begin(), request.begin() + kWriteHead), kWriteReplyLength};
        }
    }
    throw std::invalid_argument("No request of function 03, 06 or 10");
}

bool ExpectedReply::IsWhole(std::span<const std::uint8_t> received) const {
    // The size is tested before received[1] is read. Five bytes of a longer normal reply lack the
    // flag and go on to the length check below.
    if (received.size() == kExceptionLength && (received[1] & kExceptionFlag) != 0)
        return ChecksumHolds(received);
    return received.size() == length_ && ChecksumHolds(received);
}

bool ExpectedReply::IsBeginning(std::span<const std::uint8_t> received) const {
    if (received.empty() || received.size() >= length_)
        return false;
    // Only the bytes known beforehand are compared. With 2 bytes in, both are checked; with 10 of
    // 25 in, just the 3 of the head, since register values cannot be foreseen.
    const std::size_t compared = std::min(received.size(), head_.size());
    if (std::equal(head_.begin(), head_.begin() + static_cast<std::ptrdiff_t>(compared),
                   received.begin()))
        return true;
    // Address, function + 80, the code, the CRC.
    return received.size() < kExceptionLength && received[0] == head_[0] &&
           (received.size() < 2 || received[1] == (head_[1] | kExceptionFlag));
}

std::optional<std::string> ExpectedReply::Fault(std::span<const std::uint8_t> reply) const {
    const ReplyVerdict verdict = JudgeReply(reply, From(), Function(), length_);
    if (!verdict.Ok())
        return Describe(verdict, reply);
    // Address, function, length and checksum have passed by now, so the head can be compared
    // without running past the reply, and a difference can only lie in the bytes repeated after
    // the function.
    if (std::equal(head_.begin(), head_.end(), reply.begin()))
        return std::nullopt;
    if (Function() == FunctionCode::ReadHolding)
        return "a reply that counts " + std::to_string(reply[2]) + " bytes of values instead of " +
               std::to_string(head_[2]);
    // The acknowledgement of a write repeats its register and its value (06) or quantity (10).
    const char* what = Function() == FunctionCode::WriteSingle ? "value" : "quantity";
    return "an acknowledgement of register " + Word(reply, 2) + ", " + what + " " + Word(reply, 4) +
           " instead of register " + Word(head_, 2) + ", " + what + " " + Word(head_, 4);
}

TMybuf Transact(Line& line, const TMybuf& request) {
    const ExpectedReply expected = ExpectedReply::To(request);
    auto reply = line.Exchange(request, expected);
    // No value means that no byte came at all; bytes that came but do not fit are left to Fault,
    // which can say why.
    if (!reply)
        throw DeviceError("no reply");
    if (const auto fault = expected.Fault(*reply))
        throw DeviceError(*fault);
    return std::move(*reply);
}

} // namespace veltrano::cli

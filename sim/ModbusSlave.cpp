/*
 * Turns one received Modbus-RTU frame into the bytes to send back, working on a register set it
 * refers to but does not own. Handle drops what Accepts refuses, then hands the frame to the
 * function's own method, which checks the frame's shape before reading its fields. Both write
 * functions meet in Store, which alone changes registers. A new address or baud rate is only
 * reported in the response, so the caller can send the reply with the old settings and switch
 * afterwards.
 */
#include "sim/ModbusSlave.h"

#include "sim/RtuCrc.h"

#include <vector>

namespace sensorsim {

namespace {

constexpr std::uint8_t kBroadcast = 0;

constexpr std::uint8_t kReadHolding = 0x03;
constexpr std::uint8_t kWriteSingle = 0x06;
constexpr std::uint8_t kWriteMultiple = 0x10;
constexpr std::uint8_t kExceptionFlag = 0x80;

constexpr std::uint8_t kIllegalFunction = 0x01;
constexpr std::uint8_t kIllegalAddress = 0x02;
constexpr std::uint8_t kIllegalValue = 0x03;
constexpr std::uint8_t kDeviceFailure = 0x04;

// Quantity limits of the Modbus application protocol: what fits in one 256-byte RTU frame.
constexpr std::uint16_t kMaxReadQuantity = 125;
// 123 registers make a request of 7 + 246 + 2 = 255 bytes; 124 would need 257.
constexpr std::uint16_t kMaxWriteQuantity = 123;

constexpr std::size_t kFixedRequestSize = 8; // address, function, 2 words, CRC
// Address, function, first register (2), quantity (2) and byte count; the values start at offset
// 7.
constexpr std::size_t kWriteMultipleHeader = 7;

// Modbus words travel high byte first: 0x01 0x02 is 0x0102. The caller must have checked that the
// frame reaches at + 1.
std::uint16_t WordAt(std::span<const std::uint8_t> frame, std::size_t at) {
    return static_cast<std::uint16_t>(frame[at] << 8 | frame[at + 1]);
}

void PushWord(veltrano::TMybuf& out, std::uint16_t word) {
    out.push_back(static_cast<std::uint8_t>(word >> 8));
    out.push_back(static_cast<std::uint8_t>(word & 0xFF));
}

SlaveResponse Sealed(veltrano::TMybuf reply) {
    AppendCrc(reply);
    return {std::move(reply), std::nullopt};
}

// An exception reply repeats the address and sets the top bit of the function code: a refused 0x03
// comes back as 0x83, followed by the code and the CRC.
SlaveResponse Exception(std::span<const std::uint8_t> frame, std::uint8_t code) {
    return Sealed({frame[0], static_cast<std::uint8_t>(frame[1] | kExceptionFlag), code});
}

std::uint8_t ExceptionCode(WriteCheck check) {
    return check == WriteCheck::IllegalAddress ? kIllegalAddress : kIllegalValue;
}

bool IsIdQuery(std::span<const std::uint8_t> frame) {
    if (frame.size() != kFixedRequestSize || frame[1] != kReadHolding)
        return false;
    const unsigned first = WordAt(frame, 2);
    const unsigned quantity = WordAt(frame, 4);
    // The sum is unsigned int and cannot wrap at 16 bits. From 0x10, a quantity of 2 ends at 0x11
    // and passes, 3 ends at 0x12 and fails; without the first test a quantity of 0 would pass too.
    return quantity >= 1 && first >= reg::kBusAddress && first + quantity - 1 <= reg::kBaudCode;
}

} // namespace

bool ModbusSlave::Accepts(std::span<const std::uint8_t> frame) const {
    // Four bytes are the least a frame can have: address, function and CRC. The size test comes
    // first because the code after it reads bytes 0 and 1 unchecked.
    if (frame.size() < 4 || !HasValidCrc(frame))
        return false;
    if (frame[0] == registers_.Line().address)
        return true;
    return frame[0] == kBroadcast && IsIdQuery(frame);
}

SlaveResponse ModbusSlave::Handle(std::span<const std::uint8_t> frame, Execution execution) {
    if (!Accepts(frame))
        return {};
    // Decided before the function code is looked at, so even an unknown function gets exception 04
    // here and not 01.
    if (execution == Execution::DeviceFailure)
        return Exception(frame, kDeviceFailure);
    switch (frame[1]) {
    case kReadHolding:
        return ReadHolding(frame);
    case kWriteSingle:
        return WriteSingle(frame, execution != Execution::WritesLost);
    case kWriteMultiple:
        return WriteMultiple(frame, execution != Execution::WritesLost);
    default:
        return Exception(frame, kIllegalFunction);
    }
}

SlaveResponse ModbusSlave::ReadHolding(std::span<const std::uint8_t> frame) const {
    if (frame.size() != kFixedRequestSize)
        return Exception(frame, kIllegalValue);
    const unsigned first = WordAt(frame, 2);
    const unsigned quantity = WordAt(frame, 4);
    // The upper limit also keeps the reply's byte count, at most 250, within its single byte.
    if (quantity == 0 || quantity > kMaxReadQuantity)
        return Exception(frame, kIllegalValue);

    veltrano::TMybuf reply = {frame[0], kReadHolding, static_cast<std::uint8_t>(2 * quantity)};
    // Counting in unsigned int lets a range run past 0xFFFF without wrapping to register 0: first
    // 0xFFFF with quantity 2 reaches 0x10000, which has no value and ends in exception 02.
    for (unsigned reg = first; reg < first + quantity; ++reg) {
        const auto value =
            reg <= 0xFFFF ? registers_.Read(static_cast<std::uint16_t>(reg)) : std::nullopt;
        if (!value)
            return Exception(frame, kIllegalAddress);
        PushWord(reply, *value);
    }
    return Sealed(std::move(reply));
}

SlaveResponse ModbusSlave::WriteSingle(std::span<const std::uint8_t> frame, bool keep) {
    if (frame.size() != kFixedRequestSize)
        return Exception(frame, kIllegalValue);
    const std::uint16_t value = WordAt(frame, 4);
    const StoreResult stored = Store(WordAt(frame, 2), std::span(&value, 1), keep);
    if (stored.exceptionCode != 0)
        return Exception(frame, stored.exceptionCode);
    // The acknowledgement echoes the request.
    return {veltrano::TMybuf(frame.begin(), frame.end()), stored.lineChange};
}

SlaveResponse ModbusSlave::WriteMultiple(std::span<const std::uint8_t> frame, bool keep) {
    // The shortest possible frame is header plus CRC, 9 bytes; below that, the byte count at
    // offset 6 could be missing or part of the CRC.
    if (frame.size() < kWriteMultipleHeader + 2)
        return Exception(frame, kIllegalValue);
    const std::uint16_t first = WordAt(frame, 2);
    const std::uint16_t quantity = WordAt(frame, 4);
    const std::size_t byteCount = frame[6];
    // Quantity, byte count and frame length must agree: 2 registers need a byte count of 4 and a
    // frame of 7 + 4 + 2 = 13 bytes. The loop below relies on this to stay inside the frame.
    if (quantity == 0 || quantity > kMaxWriteQuantity || byteCount != 2u * quantity ||
        frame.size() != kWriteMultipleHeader + byteCount + 2)
        return Exception(frame, kIllegalValue);
    // Computed as int, so 0xFFFF + 2 - 1 gives 0x10000 and is refused; Store can then narrow first
    // + i to 16 bits without wrapping.
    if (first + quantity - 1 > 0xFFFF)
        return Exception(frame, kIllegalAddress);

    std::vector<std::uint16_t> values;
    for (std::size_t i = 0; i < quantity; ++i)
        values.push_back(WordAt(frame, kWriteMultipleHeader + 2 * i));
    const StoreResult stored = Store(first, values, keep);
    if (stored.exceptionCode != 0)
        return Exception(frame, stored.exceptionCode);
    SlaveResponse ack = Sealed({frame[0], kWriteMultiple, frame[2], frame[3], frame[4], frame[5]});
    ack.lineChange = stored.lineChange;
    return ack;
}

// All-or-nothing: every value is checked before the first one is stored. The bus address and
// the baud-rate code are not stored here but handed back as the line change. A write that is
// not kept is checked all the same.
ModbusSlave::StoreResult ModbusSlave::Store(std::uint16_t first,
                                            std::span<const std::uint16_t> values, bool keep) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const WriteCheck check = registers_.Check(static_cast<std::uint16_t>(first + i), values[i]);
        if (check != WriteCheck::Ok)
            return {ExceptionCode(check), std::nullopt};
    }
    // An empty result carries exception code 0, so the caller acknowledges the write; a new
    // address or baud rate is dropped along with the rest.
    if (!keep)
        return {};
    LineSettings line = registers_.Line();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto reg = static_cast<std::uint16_t>(first + i);
        if (reg == reg::kBusAddress)
            line.address = static_cast<std::uint8_t>(values[i]);
        else if (reg == reg::kBaudCode)
            line.baudCode = values[i];
        else
            registers_.Write(reg, values[i]);
    }
    StoreResult result;
    // Writing the settings already in force is acknowledged but reports no line change.
    if (line != registers_.Line())
        result.lineChange = line;
    return result;
}

} // namespace sensorsim

/*
 * Composes Modbus requests as hex text and turns them into bytes in the last step. The builder
 * functions fill a ModbusRequest, PduText renders it, FrameText puts the address in front and the
 * CRC behind, and FrameBytes converts the result. The fixed texts at the end come from the same
 * builders, so they follow the register constants. Each is composed on its first call and kept in
 * a static, so the returned references stay valid between calls.
 */
#include "link/ModbusRequest.h"

#include "link/Codec.h"
#include "link/HexDigits.h"
#include "link/SensorRegisters.h"
#include "link/Unit_CRC.h"

#include <stdexcept>

namespace veltrano {

namespace {

std::string Word(std::uint16_t value) {
    return HexWord(value, 4);
}

// "0600100000" -> "06 00 10 00 00": the normal form the fixed-text requests are kept in.
std::string Spaced(const std::string& hexText) {
    std::string spaced = hexText;
    if (!FormatHexText(spaced))
        throw std::logic_error("Not a hex text: " + hexText);
    return spaced;
}

} // namespace

std::string ModbusRequest::PduText() const {
    std::string text = HexByte(static_cast<std::uint8_t>(function)) + Word(firstRegister);
    // Only this function carries a quantity and a byte count ahead of its words. Writing 1 and 2
    // from register 0x0090 gives 10 0090 0002 04 0001 0002, without the blanks.
    if (function == FunctionCode::WriteMultiple) {
        text += Word(static_cast<std::uint16_t>(words.size()));
        text += HexByte(static_cast<std::uint8_t>(2 * words.size()));
    }
    return text + WordsText(words);
}

ModbusRequest ReadHolding(std::uint16_t firstRegister, std::uint16_t quantity) {
    return {FunctionCode::ReadHolding, firstRegister, {quantity}};
}

ModbusRequest WriteSingle(std::uint16_t reg, std::uint16_t value) {
    return {FunctionCode::WriteSingle, reg, {value}};
}

ModbusRequest WriteMultiple(std::uint16_t firstRegister, std::vector<std::uint16_t> values) {
    // 127 values make 254 bytes; 128 would make 256, which the one-byte count in PduText would cut
    // to 00.
    constexpr std::size_t kMostValues = 127;
    if (values.size() > kMostValues)
        throw std::length_error("More registers than one write can carry");
    return {FunctionCode::WriteMultiple, firstRegister, std::move(values)};
}

std::size_t LongestReplyBytes(const ModbusRequest& request) {
    constexpr std::size_t kReadReplyFrame = 5; // address, function, byte count, CRC
    constexpr std::size_t kWriteEcho = 8;      // address, function, register, value or count, CRC
    // A read of 28 registers gives 5 + 56 = 61 bytes. A read without a quantity word falls through
    // to the echo length.
    if (request.function == FunctionCode::ReadHolding && !request.words.empty())
        return kReadReplyFrame + 2 * std::size_t{request.words[0]};
    return kWriteEcho;
}

std::optional<std::string> DeviceAddressText(std::string_view typed) {
    std::string text;
    for (const char c : typed)
        if (c != ' ')
            text += c;
    // Counted after the blanks are gone, so "0 1" passes. Two digits at most also keep value
    // within 255, so the cast at the end loses nothing.
    if (text.empty() || text.size() > 2)
        return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        const auto digit = HexDigitValue(c);
        if (!digit)
            return std::nullopt;
        value = value * 16 + *digit;
    }
    if (value < kLowestDeviceAddress || value > kHighestDeviceAddress)
        return std::nullopt;
    return HexByte(static_cast<std::uint8_t>(value));
}

std::string WordsText(const std::vector<std::uint16_t>& words) {
    std::string text;
    text.reserve(4 * words.size());
    for (const std::uint16_t word : words)
        text += Word(word);
    return text;
}

std::string FrameText(std::string_view addressText, const ModbusRequest& request) {
    std::string frame(addressText);
    frame += request.PduText();
    // The CRC covers the address as well as the request, so both must be in place first. Its text
    // is complete before anything is appended to frame.
    frame += Crc16Text(frame);
    return frame;
}

TMybuf FrameBytes(std::string_view addressText, const ModbusRequest& request) {
    return HexToBytes(FrameText(addressText, request));
}

namespace {

// A write-single request without its value's low byte, which the user chooses.
std::string WriteSingleBody(std::uint16_t reg) {
    // Any value would do for the zero, as long as its high byte is 00: "0600100000" loses its last
    // two digits and becomes "06 00 10 00".
    const std::string pdu = WriteSingle(reg, 0).PduText();
    return Spaced(pdu.substr(0, pdu.size() - 2));
}

} // namespace

const std::string& AddressQueryText() {
    // Address and request only; unlike the rate probe below, this text holds no CRC.
    static const std::string text =
        Spaced(HexByte(sensor::kAnyDevice) + ReadHolding(sensor::kBusAddress, 1).PduText());
    return text;
}

const std::string& SetAddressBodyText() {
    static const std::string text = WriteSingleBody(sensor::kBusAddress);
    return text;
}

const std::string& SetBaudRateBodyText() {
    static const std::string text = WriteSingleBody(sensor::kBaudRateCode);
    return text;
}

const std::string& BaudRateProbeText() {
    static const std::string text =
        Spaced(FrameText(HexByte(sensor::kAnyDevice), ReadHolding(sensor::kBaudRateCode, 1)));
    return text;
}

} // namespace veltrano

#include "link/Codec.h"

#include "link/Unit_CRC.h"
#include "shell/Conversions.h"

#include <optional>

namespace veltrano {

namespace {

constexpr char kUpperDigits[] = "0123456789ABCDEF";

std::optional<std::uint8_t> HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint8_t>(c - 'a' + 10);
    return std::nullopt;
}

// One step of CRC-16/MODBUS, bit by bit: reflected polynomial 0xA001.
std::uint16_t UpdateCrc(std::uint16_t crc, std::uint8_t byte) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) {
        const bool lowBitSet = (crc & 1u) != 0;
        crc >>= 1;
        if (lowBitSet)
            crc ^= 0xA001;
    }
    return crc;
}

} // namespace

TMybuf HexToBytes(std::string_view hexText) {
    TMybuf bytes;
    bytes.reserve(hexText.size() / 2 + 1);
    std::size_t pos = 0;
    while (pos < hexText.size()) {
        const auto high = HexDigit(hexText[pos]);
        if (!high) {
            ++pos;
            continue;
        }
        const auto low = pos + 1 < hexText.size() ? HexDigit(hexText[pos + 1]) : std::nullopt;
        // A lone digit before a separator or the end stands for itself.
        bytes.push_back(low ? static_cast<std::uint8_t>(*high << 4 | *low) : *high);
        pos += 2;
    }
    return bytes;
}

std::string Crc16Text(std::string_view hexText) {
    // Only blanks go; any other separator stays and then spoils the pair it lands in.
    std::string digits;
    digits.reserve(hexText.size());
    for (char c : hexText)
        if (c != ' ')
            digits.push_back(c);

    std::uint16_t crc = 0xFFFF;
    // A trailing odd digit is not part of the checksum.
    for (std::size_t pos = 0; pos + 1 < digits.size(); pos += 2) {
        const auto high = HexDigit(digits[pos]);
        const auto low = HexDigit(digits[pos + 1]);
        if (!high || !low)
            throw ConversionError("$" + digits.substr(pos, 2));
        crc = UpdateCrc(crc, static_cast<std::uint8_t>(*high << 4 | *low));
    }
    return CrcText(crc);
}

std::string HexWord(std::int32_t value, int width) {
    auto word = static_cast<std::uint16_t>(value);
    std::string text;
    while (word != 0) {
        text.insert(text.begin(), kUpperDigits[word & 0xF]);
        word = static_cast<std::uint16_t>(word >> 4);
    }
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

std::string HexByte(std::uint8_t value) {
    return {kUpperDigits[value >> 4], kUpperDigits[value & 0xF]};
}

} // namespace veltrano

#include "link/Codec.h"

#include "link/Conversions.h"
#include "link/HexDigits.h"
#include "link/Unit_CRC.h"

namespace veltrano {

TMybuf HexToBytes(std::string_view hexText) {
    TMybuf bytes;
    bytes.reserve(hexText.size() / 2 + 1);
    std::size_t pos = 0;
    while (pos < hexText.size()) {
        const auto high = HexDigitValue(hexText[pos]);
        if (!high) {
            ++pos;
            continue;
        }
        const auto low = pos + 1 < hexText.size() ? HexDigitValue(hexText[pos + 1]) : std::nullopt;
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

    TMybuf bytes;
    bytes.reserve(digits.size() / 2);
    // A trailing odd digit is not part of the checksum.
    for (std::size_t pos = 0; pos + 1 < digits.size(); pos += 2) {
        const auto high = HexDigitValue(digits[pos]);
        const auto low = HexDigitValue(digits[pos + 1]);
        if (!high || !low)
            throw ConversionError("$" + digits.substr(pos, 2));
        bytes.push_back(static_cast<std::uint8_t>(*high << 4 | *low));
    }
    return CrcText(TableCrc16(kCrc16Seed, bytes));
}

std::string HexWord(std::int32_t value, int width) {
    auto word = static_cast<std::uint16_t>(value);
    std::string text;
    while (word != 0) {
        text.insert(text.begin(), kUpperHexDigits[word & 0xF]);
        word = static_cast<std::uint16_t>(word >> 4);
    }
    if (static_cast<int>(text.size()) < width)
        text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
    return text;
}

std::string HexByte(std::uint8_t value) {
    return {kUpperHexDigits[value >> 4], kUpperHexDigits[value & 0xF]};
}

} // namespace veltrano

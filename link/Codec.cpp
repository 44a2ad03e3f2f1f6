#include "link/Codec.h"

#include "link/Conversions.h"
#include "link/HexDigits.h"
#include "link/Unit_CRC.h"

#include <optional>
#include <vector>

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

namespace {

// Length of the UTF-8 character that starts with `lead`; a byte that cannot start one stands
// for itself.
std::size_t CharacterLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2)
        return 2;
    return 1;
}

// The text's characters, each a view of its bytes: pairs are counted in characters, so an
// error names whole characters even where the user typed full-width digits.
std::vector<std::string_view> Characters(std::string_view text) {
    std::vector<std::string_view> characters;
    characters.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t length = CharacterLength(static_cast<unsigned char>(text[pos]));
        for (std::size_t next = 1; next < length; ++next) {
            const auto byte =
                static_cast<unsigned char>(pos + next < text.size() ? text[pos + next] : 0);
            if ((byte & 0xC0) != 0x80) {
                length = 1;
                break;
            }
        }
        characters.push_back(text.substr(pos, length));
        pos += length;
    }
    return characters;
}

std::optional<std::uint8_t> DigitOf(std::string_view character) {
    return character.size() == 1 ? HexDigitValue(character.front()) : std::nullopt;
}

} // namespace

std::string Crc16Text(std::string_view hexText) {
    // Only blanks go; any other separator stays and then spoils the pair it lands in.
    std::vector<std::string_view> digits;
    for (std::string_view character : Characters(hexText))
        if (character != " ")
            digits.push_back(character);

    TMybuf bytes;
    bytes.reserve(digits.size() / 2);
    // A trailing odd digit is not part of the checksum.
    for (std::size_t pos = 0; pos + 1 < digits.size(); pos += 2) {
        const auto high = DigitOf(digits[pos]);
        const auto low = DigitOf(digits[pos + 1]);
        if (!high || !low)
            throw ConversionError("$" + std::string(digits[pos]) + std::string(digits[pos + 1]));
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

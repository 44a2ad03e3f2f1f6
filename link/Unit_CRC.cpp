#include "link/Unit_CRC.h"

#include "link/Codec.h"
#include "link/HexDigits.h"

#include <algorithm>
#include <cstddef>

namespace veltrano {

namespace {

// Entry i is the register after byte i from a register of 0: eight times, when the low
// bits of register and data differ, shift right and XOR 0xA001, else just shift; the data
// shifts along.
constexpr std::array<std::uint16_t, 256> MakeCrc16Table() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned index = 0; index < table.size(); ++index) {
        unsigned crc = 0;
        unsigned data = index;
        for (int bit = 0; bit < 8; ++bit) {
            crc = ((crc ^ data) & 1u) != 0 ? (crc >> 1) ^ 0xA001u : crc >> 1;
            data >>= 1;
        }
        table[index] = static_cast<std::uint16_t>(crc);
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kCrc16Table = MakeCrc16Table();

bool IsNormalFormDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Blank-separated tokens of odd length get a '0' in front, then the blanks go.
std::string PadTokensAndJoin(const std::string& text) {
    std::string joined;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ') {
            ++pos;
            continue;
        }
        const std::size_t end = std::min(text.find(' ', pos), text.size());
        if ((end - pos) % 2 != 0)
            joined.push_back('0');
        joined.append(text, pos, end - pos);
        pos = end;
    }
    return joined;
}

} // namespace

const std::array<std::uint16_t, 256>& Crc16Table() {
    return kCrc16Table;
}

std::uint16_t TableCrc16(std::uint16_t seed, std::span<const std::uint8_t> bytes) {
    std::uint16_t crc = seed;
    for (std::uint8_t byte : bytes)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ kCrc16Table[(crc ^ byte) & 0xFF]);
    return crc;
}

bool FormatHexText(std::string& hexText) {
    if (hexText.empty())
        return false;

    std::string text = hexText;
    for (char& c : text) {
        if (c == ',')
            c = ' ';
        else if (c != ' ' && !IsNormalFormDigit(c))
            return false;
    }

    const std::size_t first = text.find_first_not_of(' ');
    text = first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);

    // Inner blanks mark the byte boundaries: each token is a byte or a run of them.
    if (text.find(' ') != std::string::npos)
        text = PadTokensAndJoin(text);
    if (text.size() % 2 != 0)
        text.insert(0, 1, '0');

    std::string normal;
    normal.reserve(text.size() * 3 / 2);
    for (std::size_t pos = 0; pos < text.size(); pos += 2) {
        if (pos > 0)
            normal.push_back(' ');
        normal.append(text, pos, 2);
    }
    hexText = std::move(normal);
    return true;
}

TMybuf ParseHexText(const std::string& hexText) {
    std::string normal = hexText;
    if (!FormatHexText(normal))
        return {};
    TMybuf bytes;
    bytes.reserve(normal.size() / 3 + 1);
    // Normal form: pairs at every third position.
    for (std::size_t pos = 0; pos + 1 < normal.size(); pos += 3)
        bytes.push_back(static_cast<std::uint8_t>(*HexDigitValue(normal[pos]) << 4 |
                                                  *HexDigitValue(normal[pos + 1])));
    return bytes;
}

// Low byte first: the order the two CRC bytes follow the frame on the wire.
std::string CrcText(std::uint16_t crc) {
    return HexByte(static_cast<std::uint8_t>(crc & 0xFF)) +
           HexByte(static_cast<std::uint8_t>(crc >> 8));
}

std::string FixedTextCrcText(const std::string& hexText) {
    return CrcText(TableCrc16(kCrc16Seed, ParseHexText(hexText)));
}

TMybuf FixedTextFrame(const std::string& hexText) {
    return ParseHexText(hexText + " " + FixedTextCrcText(hexText));
}

} // namespace veltrano

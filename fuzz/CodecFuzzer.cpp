// The two hex codecs and the text-to-number conversions, on any text a user can type: long,
// non-ASCII, with NUL bytes. Besides not crashing, what the codecs promise must hold.
#include "BitwiseCrc.h"
#include "FuzzCheck.h"

#include "link/Codec.h"
#include "link/Conversions.h"
#include "link/Unit_CRC.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using veltrano::fuzz::BitwiseCrc16;
using veltrano::fuzz::Check;
using namespace veltrano;

// Lowercase digits fail here: the checksum text must be in uppercase.
bool IsCrcText(const std::string& text) {
    if (text.size() != 4)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

// The byte order in which a checksum goes on the line: 0x1234 becomes "3412".
std::string LowByteFirst(std::uint16_t crc) {
    return HexByte(static_cast<std::uint8_t>(crc & 0xFF)) +
           HexByte(static_cast<std::uint8_t>(crc >> 8));
}

// Pairs of uppercase digits, one blank between pairs, none at the ends.
bool IsNormalForm(const std::string& text) {
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const char c = text[pos];
        const bool digit = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
        // Positions 2, 5, 8 and so on must hold the blank, the others a digit.
        if (pos % 3 == 2 ? c != ' ' : !digit)
            return false;
    }
    // n pairs take 3n - 1 characters, so "0A 1B" has 5; a trailing blank would make it 6 and fail
    // here.
    return text.empty() || text.size() % 3 == 2;
}

void CheckLenient(std::string_view text) {
    const TMybuf bytes = HexToBytes(text);
    // The bound is reached by a lone digit: "A" is one character and gives the one byte 0x0A.
    Check(bytes.size() <= text.size(), "HexToBytes gives at most a byte a character");
    try {
        Check(IsCrcText(Crc16Text(text)), "Crc16Text gives four uppercase digits");
    } catch (const ConversionError& error) {
        // Crc16Text throws on a pair such as "1G". Only the start of the message is compared,
        // since the pair itself may hold a NUL that ends the C string.
        Check(std::string_view(error.what()).starts_with("'$"), "the error names the pair");
    }
    // The text of any bytes checksums like the bytes themselves.
    std::string hex;
    for (std::uint8_t byte : bytes)
        hex += HexByte(byte);
    // This call stands outside the try block because HexByte gives two valid digits a byte, so no
    // pair can be refused.
    Check(Crc16Text(hex) == LowByteFirst(BitwiseCrc16(bytes)), "Crc16Text is CRC-16/MODBUS");
    Check(TableCrc16(kCrc16Seed, bytes) == BitwiseCrc16(bytes), "the table gives CRC-16/MODBUS");
    Check(CrcText(BitwiseCrc16(bytes)) == LowByteFirst(BitwiseCrc16(bytes)),
          "CrcText puts the low byte first");
    Check(HexToBytes(hex) == bytes, "hex text of bytes reads back");
}

void CheckStrict(const std::string& text) {
    std::string normal = text;
    // FormatHexText rewrites its argument, so it gets a copy and the typed text stays available
    // for comparison.
    if (!FormatHexText(normal)) {
        Check(normal == text, "an invalid text is left as it was");
        Check(ParseHexText(text).empty(), "an invalid text gives no bytes");
        return;
    }
    Check(IsNormalForm(normal), "FormatHexText gives the normal form");
    std::string again = normal;
    // An empty normal form is the exception: the second pass must refuse it instead of returning
    // it unchanged.
    Check(normal.empty() ? !FormatHexText(again) : FormatHexText(again) && again == normal,
          "FormatHexText is idempotent");
    // The two parsers are compared on the normal form only; on raw text the lenient one skips
    // separators and takes lone digits.
    Check(ParseHexText(normal) == HexToBytes(normal), "the strict bytes are the lenient ones");
    Check(ParseHexText(text) == ParseHexText(normal), "ParseHexText normalises first");
}

void CheckConversions(const std::string& text) {
    const auto value = TryStrToInt(text);
    try {
        const std::int32_t converted = StrToInt(text);
        Check(value && *value == converted, "StrToInt and TryStrToInt agree");
        // Should this second conversion throw, the handler below would find a value set and report
        // the disagreement.
        Check(StrToInt(std::to_string(converted)) == converted, "decimal text reads back");
        Check(HexWord(converted, 4).size() == 4, "HexWord with width 4 has four digits");
        // Higher bits are dropped and negatives appear in two's complement: 65537 gives "0001", -2
        // gives "FFFE".
        Check(HexToBytes(HexWord(converted, 4)) ==
                  TMybuf{static_cast<std::uint8_t>((converted >> 8) & 0xFF),
                         static_cast<std::uint8_t>(converted & 0xFF)},
              "HexWord keeps the low 16 bits, high byte first");
    } catch (const ConversionError& error) {
        Check(!value, "StrToInt and TryStrToInt agree on failures");
        // The message is a C string: a NUL typed into the text ends it there.
        const std::string message = "'" + text + "' is not a valid integer value";
        // Without a NUL, find returns npos and substr keeps the whole message.
        Check(std::string(error.what()) == message.substr(0, message.find('\0')),
              "the error names the text");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckLenient(text);
    CheckStrict(text);
    CheckConversions(text);
    // A register value at every scale the window uses, from the first two bytes.
    if (size >= 2) {
        // The word is signed: bytes FF FE make -2, shown at scale 10 as -0.2.
        const auto word = static_cast<std::int16_t>(data[0] << 8 | data[1]);
        for (double scale : {1.0, 10.0, 100.0, 1000.0}) {
            const std::string shown = FormatDecimal(word / scale);
            // Binary fractions are inexact, so a tolerance is needed; 1e-9 is far below the
            // smallest step, 0.001, so a lost digit still shows.
            Check(std::abs(std::strtod(shown.c_str(), nullptr) - word / scale) < 1e-9,
                  "the decimal text reads back as the value");
        }
    }
    return 0;
}

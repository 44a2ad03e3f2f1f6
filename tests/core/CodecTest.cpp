/*
 * Checks the conversions between the hexadecimal text a user types, the bytes of a request and
 * their CRC-16/MODBUS checksum. The readers differ in strictness, and the tables pin down where:
 * HexToBytes skips what it cannot read, Crc16Text throws a ConversionError, FormatHexText returns
 * false, and ParseHexText gives no bytes. Checksums are numbers in TableCrc16 and text with the
 * low byte first in CrcText and Crc16Text, so the same frame appears as 0xDED5 in one table and
 * D5DE in another.
 */
#include "link/Codec.h"
#include "link/Conversions.h"
#include "link/Unit_CRC.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrano {
namespace {

using testing::Bytes;

struct TextToBytesCase {
    std::string text;
    std::string bytes;
};

struct TextToTextCase {
    std::string text;
    std::string expected;
};

// Two adjacent digits make a byte, and a digit without a neighbour makes one by itself: ABC gives
// AB and 0C. Other characters only separate, so 0x12 reads as a lone 0 and then 12, and the g of
// 0g is dropped.
TEST(HexToBytes, TakesPairsGreedilyAndLoneDigitsAsThemselves) {
    const std::vector<TextToBytesCase> cases = {
        {"01 03 00 FF 00 01", "01 03 00 FF 00 01"},
        {"010300FF0001", "01 03 00 FF 00 01"},
        {"1 3 0 FF 0 1", "01 03 00 FF 00 01"},
        {"ABC", "AB 0C"},
        {"123", "12 03"},
        {"1 23", "01 23"},
        {"1-2", "01 02"},
        {"0x12", "00 12"},
        {"01 0g", "01 00"},
        {"01 03 ", "01 03"},
        {"ab cd", "AB CD"},
        {"", ""},
        {" ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexToBytes(c.text), Bytes(c.bytes)) << "text '" << c.text << "'";
}

TEST(Crc16Text, ChecksumsCompletePairsLowByteFirst) {
    // Spaces are removed before the digits are paired, so "010300030 01C" is 01 03 00 03 00 1C. A
    // digit left over at the end is ignored. Without a complete pair the result is the starting
    // value FFFF.
    const std::vector<TextToTextCase> cases = {
        {"01 03 00 FF 00 01", "B43A"},
        {"010300FF0001", "B43A"},
        {"01 03 00 ff 00 01", "B43A"},
        {"01 03 00 FF 00 01 4", "B43A"},
        {"00 03 00 11 00 01", "D5DE"},
        {"00 03 00 10 00 01", "841E"},
        {"01 06 00 10 00 02", "09CE"},
        {"010300030 01C", "B403"},
        {"", "FFFF"},
        {"7", "FFFF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Crc16Text(c.text), c.expected) << "text '" << c.text << "'";
}

TEST(Crc16Text, RefusesAPairThatIsNotTwoHexDigits) {
    // The error names the first bad pair with a $ before it, in the wording StrToInt uses. In
    // "01,03" the pairs are 01 and then ",0", so the comma is named together with the digit after
    // it.
    const std::vector<TextToTextCase> cases = {
        {"01,03", "'$,0' is not a valid integer value"},
        {"01-03", "'$-0' is not a valid integer value"},
        {"01 0G", "'$0G' is not a valid integer value"},
        {"0x12", "'$0x' is not a valid integer value"},
        {"01\t03", "'$\t0' is not a valid integer value"},
        // Pairs are counted in characters: full-width digits typed with a Chinese input
        // method are named whole.
        {"０１", "'$０１' is not a valid integer value"},
        {"0１03", "'$0１' is not a valid integer value"},
        {"01 ０3", "'$０3' is not a valid integer value"},
        {"01\xEF"
         "03",
         "'$\xEF"
         "0' is not a valid integer value"}, // a stray byte is one character
    };
    for (const auto& c : cases) {
        try {
            Crc16Text(c.text);
            // Without this line a text that raises no error would pass unnoticed, since the
            // comparison stands in the handler.
            ADD_FAILURE() << "no error for '" << c.text << "'";
        } catch (const ConversionError& error) {
            EXPECT_EQ(std::string(error.what()), c.expected);
        }
    }
}

TEST(Crc16Text, AcceptsTextsFarBeyondAnyRequest) {
    std::string text;
    // The cast keeps the low 8 bits, so the values wrap: i = 7 gives 270, which becomes 0E. As 37
    // is odd, every byte value occurs.
    for (int i = 0; i < 50'000; ++i)
        text += HexByte(static_cast<std::uint8_t>(i * 37 + 11));
    ASSERT_EQ(text.size(), 100'000u);
    // CRC-16/MODBUS 0x0239 of those 50,000 bytes, computed bit by bit outside this code.
    EXPECT_EQ(Crc16Text(text), "3902");
}

TEST(HexWord, KeepsTheLow16BitsPaddedToWidth) {
    struct Case {
        std::int32_t value;
        int width;
        std::string expected;
    };
    // The value is cut to 16 bits first and padded afterwards: 70000 is 0x11170 and gives 1170,
    // while 0x12345 at width 6 gives 002345. The width only pads and never shortens, so 0xABC at
    // width 2 keeps three digits. At width 0 a zero has no digits at all.
    const std::vector<Case> cases = {
        {0, 4, "0000"},     {26, 4, "001A"},        {4096, 4, "1000"}, {65535, 4, "FFFF"},
        {-1, 4, "FFFF"},    {-2, 4, "FFFE"},        {-5, 4, "FFFB"},   {65536, 4, "0000"},
        {70000, 4, "1170"}, {28, 4, "001C"},        {0, 0, ""},        {26, 0, "1A"},
        {0xABC, 2, "ABC"},  {0x12345, 6, "002345"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexWord(c.value, c.width), c.expected)
            << "value " << c.value << " width " << c.width;
}

TEST(HexByte, GivesTwoUppercaseDigits) {
    EXPECT_EQ(HexByte(0x00), "00");
    EXPECT_EQ(HexByte(0x0A), "0A");
    EXPECT_EQ(HexByte(0xFF), "FF");
}

TEST(Crc16Table, HoldsThePublishedEntries) {
    const auto& table = Crc16Table();
    EXPECT_EQ(table[0x00], 0x0000);
    EXPECT_EQ(table[0x01], 0xC0C1);
    EXPECT_EQ(table[0x02], 0xC181);
    // Index 0x80 has only its top bit set, which is shifted out at the eighth step, so the entry
    // is the reflected polynomial A001 itself.
    EXPECT_EQ(table[0x80], 0xA001);
    EXPECT_EQ(table[0xFE], 0x8081);
    EXPECT_EQ(table[0xFF], 0x4040);
}

TEST(TableCrc16, ComputesCrc16Modbus) {
    struct Case {
        std::uint16_t seed;
        TMybuf bytes;
        std::uint16_t expected;
    };
    const std::string check = "123456789";
    // 0x4B37 is the standard check value of CRC-16/MODBUS for the digits 1 to 9. Without bytes the
    // seed comes back unchanged.
    const std::vector<Case> cases = {
        {0xFFFF, TMybuf(check.begin(), check.end()), 0x4B37},
        {0xFFFF, Bytes("00 03 00 11 00 01"), 0xDED5},
        {0xFFFF, Bytes("01 03 00 FF 00 01"), 0x3AB4},
        {0xFFFF, {}, 0xFFFF},
        {0x1234, {}, 0x1234},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TableCrc16(c.seed, c.bytes), c.expected) << "seed " << c.seed;
}

TEST(CrcText, PutsTheLowByteFirst) {
    EXPECT_EQ(CrcText(0xDED5), "D5DE");
    EXPECT_EQ(CrcText(0x3AB4), "B43A");
    EXPECT_EQ(CrcText(0x000A), "0A00");
}

TEST(FormatHexText, NormalisesValidTexts) {
    // Spaces and commas part the text into groups, and a group of odd length gets its zero in
    // front: DEF becomes 0D EF, where HexToBytes would read DE and 0F. A text of separators alone
    // is valid and becomes empty, while the empty text is refused below.
    const std::vector<TextToTextCase> cases = {
        {"1 3 0 FF 0 1", "01 03 00 FF 00 01"},
        {"1,3,,0", "01 03 00"},
        {"  01   03  ", "01 03"},
        {"103", "01 03"},
        {"0103", "01 03"},
        {"A BC DEF", "0A BC 0D EF"},
        {"12 3", "12 03"},
        {"A", "0A"},
        {"01 03 00 11 00 01", "01 03 00 11 00 01"},
        {"   ", ""},
        {",,,", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_TRUE(FormatHexText(text)) << "text '" << c.text << "'";
        EXPECT_EQ(text, c.expected) << "text '" << c.text << "'";
    }
}

TEST(FormatHexText, LeavesInvalidTextsUnchanged) {
    // A text copied on Windows may end in CR LF: refused like the LF alone.
    const std::vector<std::string> cases = {"",          "01 03 0a", "01,03,0a", "01\t03", "01\n",
                                            "01 03\r\n", "01\r",     " 0G ",     "01-03"};
    for (const auto& original : cases) {
        std::string text = original;
        // The text is rewritten in place, so a refusal must leave it exactly as typed. Lowercase
        // digits are refused too, though HexToBytes takes them.
        EXPECT_FALSE(FormatHexText(text)) << "text '" << original << "'";
        EXPECT_EQ(text, original);
    }
}

TEST(ParseHexText, GivesTheBytesOfValidTextsOnly) {
    // Groups are padded as in FormatHexText: 0FF gives 00 FF. A refused text and a blank one both
    // give no bytes, so the result alone does not tell them apart.
    const std::vector<TextToBytesCase> cases = {
        {"00 03 00 11 00 01 D5 DE", "00 03 00 11 00 01 D5 DE"},
        {"1,3 0FF", "01 03 00 FF"},
        {"01 03 0a", ""},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseHexText(c.text), Bytes(c.bytes)) << "text '" << c.text << "'";
}

} // namespace
} // namespace veltrano

// The floor table file: what the reader takes, what it refuses and how the window words each
// refusal, and the writer.
#include "floors/FloorTableFile.h"
#include "floors/FloorFileDialogs.h"
#include "support/FormFixture.h"

#include <string>

namespace veltrano::testing {
namespace {

using Kind = FloorFileFault::Kind;

const std::string kHeader = "physical_floor,display_floor,height_dm\n";

TEST(FloorTableFileReader, TakesGoodFilesInTheirUsualShapes) {
    const FloorTableEntries small{{"-1", "1", "2"}, {"0", "30", "30"}};
    const struct {
        const char* what;
        std::string file;
        FloorTableEntries table;
    } cases[] = {
        {"as the tool writes it", kHeader + "0,-1,0\n1,1,30\n2,2,30\n", small},
        {"CR LF line ends",
         "physical_floor,display_floor,height_dm\r\n0,-1,0\r\n1,1,30\r\n2,2,30\r\n", small},
        {"a byte-order mark", "\xEF\xBB\xBF" + kHeader + "0,-1,0\n1,1,30\n2,2,30\n", small},
        {"blank lines at the end", kHeader + "0,-1,0\n1,1,30\n2,2,30\n\n \r\n\t\n", small},
        {"blank lines at the end, the last without a line end",
         kHeader + "0,-1,0\n1,1,30\n2,2,30\n\n  ", small},
        {"blanks around the fields, signs and leading zeros",
         kHeader + " 0 , -1 ,\t0\n+1,+01,030\n002,2, 30 \n", small},
        {"one floor", kHeader + "0,5,0\n", {{"5"}, {"0"}}},
        {"the limits of a register",
         kHeader + "0,-32768,0\n1,32767,65535\n",
         {{"-32768", "32767"}, {"0", "65535"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FloorFileReading reading = ReadFloorTableFile(c.file);
        EXPECT_FALSE(reading.fault.has_value());
        EXPECT_EQ(reading.table, c.table);
    }
}

TEST(FloorTableFileReader, TakesAHundredFloorsButNotOneMore) {
    std::string file = kHeader;
    for (int floor = 0; floor < kMostFloors; ++floor)
        file += std::to_string(floor) + "," + std::to_string(floor + 1) + ",30\n";
    EXPECT_EQ(ReadFloorTableFile(file).table.displayFloors.size(), 100u);
    file += "100,101,30\n";
    const FloorFileReading reading = ReadFloorTableFile(file);
    ASSERT_TRUE(reading.fault.has_value());
    EXPECT_EQ(reading.fault->kind, Kind::TooManyFloors);
    EXPECT_EQ(reading.fault->line, 102);
    EXPECT_TRUE(reading.table.displayFloors.empty());
}

// Every bad file gives its first fault with the line it is on, in the window's words.
class FloorTableFileFaults : public FormFixture {};

TEST_F(FloorTableFileFaults, NameTheLineAndWhatIsWrong) {
    const Grid& columns = tool.floorTable.AdvStringGrid1;
    const struct {
        const char* what;
        std::string file;
        Kind kind;
        std::string message;
    } cases[] = {
        {"no bytes at all", "", Kind::Empty, "文件为空"},
        {"blank lines only", "\xEF\xBB\xBF\n\r\n  \n", Kind::Empty, "文件为空"},
        {"UTF-16 with its mark", std::string("\xFF\xFEp\0h\0", 6), Kind::OtherEncoding,
         "第1行：文件是UTF-16或UTF-32编码，请另存为UTF-8"},
        {"UTF-16 big endian", std::string("\xFE\xFF\0p", 4), Kind::OtherEncoding,
         "第1行：文件是UTF-16或UTF-32编码，请另存为UTF-8"},
        {"binary",
         std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         Kind::ControlCharacter, "第1行：含有控制字符，不是文本文件"},
        {"a NUL in a floor", kHeader + "0,1,0\n1,2" + std::string(1, '\0') + ",30\n",
         Kind::ControlCharacter, "第3行：含有控制字符，不是文本文件"},
        {"GBK text", kHeader + "0,1,0\n1,2,30 \xB2\xE3\xB8\xDF\n", Kind::NotUtf8,
         "第3行：不是UTF-8文本，请以UTF-8编码保存"},
        {"a UTF-8 character cut in two", kHeader + "0,1,0\xE5\xB1\n", Kind::NotUtf8,
         "第2行：不是UTF-8文本，请以UTF-8编码保存"},
        {"cut off in mid-line", kHeader + "0,1,0\n1,2,3", Kind::CutOff,
         "第3行：行没有结束，文件不完整"},
        {"another header", "floor,display,height\n0,1,0\n", Kind::WrongHeader,
         "第1行：表头应为physical_floor,display_floor,height_dm"},
        {"no header", "0,1,0\n1,2,30\n", Kind::WrongHeader,
         "第1行：表头应为physical_floor,display_floor,height_dm"},
        {"a header only", kHeader, Kind::NoFloors, "第2行：没有楼层"},
        {"a blank line between floors", kHeader + "0,1,0\n\n2,3,30\n", Kind::BlankLine,
         "第3行：空行"},
        {"two fields", kHeader + "0,1\n", Kind::FieldCount, "第2行：应有3个字段，实有2个"},
        {"four fields", kHeader + "0,1,0,\n", Kind::FieldCount, "第2行：应有3个字段，实有4个"},
        {"semicolons", kHeader + "0;1;0\n", Kind::FieldCount, "第2行：应有3个字段，实有1个"},
        {"a height in metres", kHeader + "0,1,0\n1,2,30\n2,3,30\n3,4,2.8\n", Kind::NotAnInteger,
         "第5行：层高不是整数"},
        {"an empty height", kHeader + "0,1,\n", Kind::NotAnInteger, "第2行：层高不是整数"},
        {"a display floor in hex", kHeader + "0,0x10,0\n", Kind::NotAnInteger,
         "第2行：显示层不是整数"},
        {"a physical floor that is a word", kHeader + "zero,1,0\n", Kind::NotAnInteger,
         "第2行：物理层不是整数"},
        {"a floor left out", kHeader + "0,1,0\n2,3,30\n", Kind::WrongPhysicalFloor,
         "第3行：物理层应为1"},
        {"floors from 1", kHeader + "1,1,0\n", Kind::WrongPhysicalFloor, "第2行：物理层应为0"},
        {"a physical floor beyond any integer", kHeader + "99999999999999999999,1,0\n",
         Kind::WrongPhysicalFloor, "第2行：物理层应为0"},
        {"a display floor below a register", kHeader + "0,-32769,0\n", Kind::OutOfRange,
         "第2行：显示层超出范围（-32768到32767）"},
        {"a negative height", kHeader + "0,1,-1\n", Kind::OutOfRange,
         "第2行：层高超出范围（0到65535）"},
        {"a height beyond a register", kHeader + "0,1,0\n1,2,70000\n", Kind::OutOfRange,
         "第3行：层高超出范围（0到65535）"},
        {"a height beyond any integer", kHeader + "0,1,99999999999\n", Kind::OutOfRange,
         "第2行：层高超出范围（0到65535）"},
        {"larger than 1 MB", kHeader + std::string(kMostFloorFileBytes, '\n'), Kind::TooLarge,
         "文件大于1 MB，未读取"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FloorFileReading reading = ReadFloorTableFile(c.file);
        ASSERT_TRUE(reading.fault.has_value());
        EXPECT_EQ(reading.fault->kind, c.kind);
        EXPECT_EQ(FloorFileFaultText(*reading.fault, columns), c.message);
        EXPECT_TRUE(reading.table.displayFloors.empty());
        EXPECT_TRUE(reading.table.heights.empty());
    }
}

TEST(FloorTableFileWriter, WritesWhatTheReaderTakesBack) {
    const FloorTableEntries table{{"-2", "-1", "1", "040"}, {"0", "33", "0x1C", "65535"}};
    const std::string file = WriteFloorTableFile(table);
    EXPECT_EQ(file, kHeader + "0,-2,0\n1,-1,33\n2,1,28\n3,40,65535\n");
    const FloorFileReading reading = ReadFloorTableFile(file);
    ASSERT_FALSE(reading.fault.has_value());
    EXPECT_EQ(reading.table,
              (FloorTableEntries{{"-2", "-1", "1", "40"}, {"0", "33", "28", "65535"}}));
}

TEST(FloorTableFileWriter, RefusesATableThatCannotBeSent) {
    const FloorTableEntries refused[] = {
        {{}, {}},
        {{"1"}, {"2.8"}},
        {{"1", "2"}, {"0"}},
        {std::vector<std::string>(101, "1"), std::vector<std::string>(101, "0")},
    };
    for (const auto& table : refused)
        EXPECT_THROW(WriteFloorTableFile(table), std::invalid_argument);
}

} // namespace
} // namespace veltrano::testing

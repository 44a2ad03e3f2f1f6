// The floor table file: what the reader takes, what it refuses and how the window words each
// refusal, and the writer.
#include "floors/FloorTableFile.h"
#include "FloorFileFaultCases.h"
#include "floors/FloorFileDialogs.h"
#include "support/FormFixture.h"

#include <string>

namespace veltrano::testing {
namespace {

using Kind = FloorFileFault::Kind;

// Binding a reference does not read the string, so the order in which the two are initialised does
// not matter.
const std::string& kHeader = kFloorFileHeader;

TEST(FloorTableFileReader, TakesGoodFilesInTheirUsualShapes) {
    // The table keeps no physical floors, since a row's position gives them. Its texts are in
    // plain decimal form, which is why the case with "+01" and "030" must also come out as "1" and
    // "30".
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
        // As Notepad and many spreadsheets save it.
        {"the last row without a line end", kHeader + "0,-1,0\n1,1,30\n2,2,30", small},
        {"CR LF, the last row without one",
         "physical_floor,display_floor,height_dm\r\n0,-1,0\r\n1,1,30\r\n2,2,30", small},
        {"blanks after the last row's height, and no line end",
         kHeader + "0,-1,0\n1,1,30\n2,2,30 \t", small},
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
        // Compares the texts themselves, so a reader that kept blanks, signs or leading zeros
        // would fail here.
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
    // A fault leaves no partial table, although a hundred good rows came before it.
    EXPECT_TRUE(reading.table.displayFloors.empty());
}

// Every bad file gives its first fault with the line it is on, in the window's words.
class FloorTableFileFaults : public FormFixture {};

TEST_F(FloorTableFileFaults, NameTheLineAndWhatIsWrong) {
    // The wording takes its column names from this grid, which is why the test needs the form
    // although the reader itself does not.
    const Grid& columns = tool.floorTable.AdvStringGrid1;
    for (const auto& c : FloorFileFaultCases()) {
        SCOPED_TRACE(c.what);
        const FloorFileReading reading = ReadFloorTableFile(c.file);
        ASSERT_TRUE(reading.fault.has_value());
        EXPECT_EQ(reading.fault->kind, c.kind);
        EXPECT_EQ(FloorFileFaultText(*reading.fault, columns), c.message);
        // Several of the files have good rows ahead of the bad one, so empty lists show that these
        // were dropped too.
        EXPECT_TRUE(reading.table.displayFloors.empty());
        EXPECT_TRUE(reading.table.heights.empty());
    }
}

TEST(FloorTableFileWriter, WritesWhatTheReaderTakesBack) {
    // "040" and "0x1C" are entries the table may hold but not in the form a file should have: the
    // writer turns them into 40 and 28. The reader refuses hex, so a text copied as it stands
    // could not be read back.
    const FloorTableEntries table{{"-2", "-1", "1", "040"}, {"0", "33", "0x1C", "65535"}};
    const std::string file = WriteFloorTableFile(table);
    // The first column is the row's position counted from 0, not something the table stores.
    EXPECT_EQ(file, kHeader + "0,-2,0\n1,-1,33\n2,1,28\n3,40,65535\n");
    const FloorFileReading reading = ReadFloorTableFile(file);
    ASSERT_FALSE(reading.fault.has_value());
    // The round trip keeps the values, not the spelling, so the expected table has "40" and "28".
    EXPECT_EQ(reading.table,
              (FloorTableEntries{{"-2", "-1", "1", "40"}, {"0", "33", "28", "65535"}}));
}

TEST(FloorTableFileWriter, RefusesATableThatCannotBeSent) {
    // In turn: no floors, a height that is no integer, a floor without its height, and one floor
    // more than the limit of 100. The writer throws instead of returning a file that would be
    // refused on the way back.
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

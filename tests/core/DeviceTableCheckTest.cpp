// "与楼层表比较" and "导出…" on the sensor's floor table as read back.
#include "support/ContextCommand.h"
#include "support/FormFixture.h"

#include <string>
#include <vector>

namespace veltrano::testing {
namespace {

// A position in the grid, column first as in the grid's own calls. The defaulted comparison lets
// whole lists of cells be compared.
struct Cell {
    int column;
    int row;
    bool operator==(const Cell&) const = default;
};

// Sets up the two tables to be compared: the one generated in the window and the sensor's copy,
// written straight into the read-back grid without any serial traffic.
class DeviceTableCheckTest : public FormFixture {
protected:
    // The floor table: display floors -1, 1, 2 and heights 0, 30, 30.
    void GenerateTable() {
        // The range -1 to 2 gives three floors because display floor 0 is left out.
        tool.floorTable.Edit63.SetText("-1");
        tool.floorTable.Edit64.SetText("2");
        // Switches heights on. The value in Edit16 applies from physical floor 1 up; floor 0 gets
        // 0.
        tool.floorTable.CheckBox2.SetChecked(true);
        tool.floorTable.Edit16.SetText("30");
        UserClick(tool.floorTable.Button21);
    }

    // The sensor's copy as the read-back leaves it: count, display floors, heights.
    void ReadBack(const std::vector<std::pair<std::string, std::string>>& floors) {
        Grid& grid = tool.floorReadBack.AdvStringGrid2;
        // Row 0 is the header, so physical floor n sits in row n + 1, and an empty list leaves the
        // header alone.
        grid.SetRowCount(static_cast<int>(floors.size()) + 1);
        for (std::size_t floor = 0; floor < floors.size(); ++floor) {
            const int row = static_cast<int>(floor) + 1;
            grid.SetCell(0, row, std::to_string(floor));
            grid.SetCell(1, row, floors[floor].first);
            grid.SetCell(2, row, floors[floor].second);
        }
    }

    void RunCommand(const std::string& caption) {
        // A failed assertion here leaves just this helper; the calling test runs on to its own
        // checks.
        ASSERT_TRUE(RunContextCommand(form, tool.floorReadBack.AdvStringGrid2, caption))
            << "no command " << caption;
    }

    // Lists marks row by row and by column within a row, so expected lists must be in that order.
    // Header row and index column are scanned too, which would reveal a stray mark there.
    std::vector<Cell> Marked() const {
        const Grid& grid = tool.floorReadBack.AdvStringGrid2;
        std::vector<Cell> cells;
        for (int row = 0; row < grid.RowCount(); ++row)
            for (int column = 0; column < grid.ColumnCount(); ++column)
                if (grid.CellMarked(column, row))
                    cells.push_back({column, row});
        return cells;
    }
};

TEST_F(DeviceTableCheckTest, TheDeviceGridOffersExportAndCompare) {
    std::vector<std::string> captions;
    for (const auto& command : tool.floorReadBack.AdvStringGrid2.ContextCommands())
        captions.push_back(command.caption);
    // Compares the whole list, so the order of the commands counts as well as their captions.
    EXPECT_EQ(captions, (std::vector<std::string>{"导出…", "与楼层表比较"}));
}

TEST_F(DeviceTableCheckTest, MarksEveryCellThatDiffersAndCountsThem) {
    GenerateTable();
    // A floor counts as two entries, display floor and height. Entries the sensor lacks are
    // counted but have no cell to mark: one floor missing gives 2 differences and no marks, and an
    // empty copy gives 3 x 2 = 6.
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> device;
        std::vector<Cell> marked;
        std::string status;
    } cases[] = {
        {"the same", {{"-1", "0"}, {"1", "30"}, {"2", "30"}}, {}, "设备楼层表与本地一致"},
        {"one height", {{"-1", "0"}, {"1", "31"}, {"2", "30"}}, {{2, 2}}, "设备楼层表有1处不同"},
        {"a display floor and a height of one floor",
         {{"-1", "0"}, {"1", "30"}, {"3", "0"}},
         {{1, 3}, {2, 3}},
         "设备楼层表有2处不同"},
        {"a floor missing", {{"-1", "0"}, {"1", "30"}}, {}, "设备楼层表有2处不同"},
        {"a floor more",
         {{"-1", "0"}, {"1", "30"}, {"2", "30"}, {"3", "30"}},
         {{1, 4}, {2, 4}},
         "设备楼层表有2处不同"},
        {"nothing read yet",
         {{"", ""}, {"", ""}, {"", ""}},
         {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}},
         "设备楼层表有6处不同"},
        {"no floors on the sensor", {}, {}, "设备楼层表有6处不同"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReadBack(c.device);
        RunCommand("与楼层表比较");
        // The cases share one grid, so this also shows that marks of the case before are gone.
        EXPECT_EQ(Marked(), c.marked);
        EXPECT_EQ(Panel0(), c.status);
    }
    // The outcome goes to the status bar alone; comparing opens no box, even when the tables
    // differ.
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.errors.empty());
}

// The read-back shows registers as signed values: a height above 32767 comes back negative
// and is still the height that was sent.
TEST_F(DeviceTableCheckTest, ComparesWhatTheRegistersHold) {
    GenerateTable();
    // Row 2 is physical floor 1. The click selects it, and Button18 then writes the text of Edit10
    // into it as its height.
    tool.floorTable.AdvStringGrid1.ClickCell(0, 2);
    tool.floorTable.Edit10.SetText("40000");
    UserClick(tool.floorTable.Button18);
    // 40000 read as a signed 16-bit value is 40000 - 65536 = -25536, so the two sides agree.
    ReadBack({{"-1", "0"}, {"1", "-25536"}, {"2", "30"}});
    RunCommand("与楼层表比较");
    EXPECT_EQ(Panel0(), "设备楼层表与本地一致");

    // A height the download cannot send is never what the sensor holds.
    tool.floorTable.Edit10.SetText("70000");
    UserClick(tool.floorTable.Button18);
    // 4464 is 70000 - 65536, the low 16 bits of the height entered. Cutting the local value to 16
    // bits before comparing would wrongly report a match.
    ReadBack({{"-1", "0"}, {"1", "4464"}, {"2", "30"}});
    RunCommand("与楼层表比较");
    EXPECT_EQ(Marked(), (std::vector<Cell>{{2, 2}}));
}

TEST_F(DeviceTableCheckTest, MarksGoWhenEitherTableChanges) {
    GenerateTable();
    const std::vector<std::pair<std::string, std::string>> differing = {
        {"-1", "0"}, {"1", "31"}, {"2", "30"}};
    ReadBack(differing);
    RunCommand("与楼层表比较");
    ASSERT_EQ(Marked().size(), 1u);
    // The new value is the right one, but the mark goes because the cell changed, not because a
    // new comparison ran.
    tool.floorReadBack.AdvStringGrid2.SetCell(2, 2, "30");
    EXPECT_TRUE(Marked().empty()) << "a new read-back";

    ReadBack(differing);
    RunCommand("与楼层表比较");
    ASSERT_EQ(Marked().size(), 1u);
    // Generating gives the same table as before, and the marks still go: they belong to the
    // comparison made earlier.
    UserClick(tool.floorTable.Button21);
    EXPECT_TRUE(Marked().empty()) << "a floor table generated again";

    ReadBack(differing);
    RunCommand("与楼层表比较");
    ASSERT_EQ(Marked().size(), 1u);
    // Row 2, which carried the mark, no longer exists after this; the header and physical floor 0
    // remain.
    tool.floorReadBack.AdvStringGrid2.SetRowCount(2);
    EXPECT_TRUE(Marked().empty()) << "a new count";
}

TEST_F(DeviceTableCheckTest, ExportsTheSensorsCopyAsAFloorTableFile) {
    RunCommand("导出…");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "物理层0：显示层为空") << "ten empty rows at start";

    // With just the header left there is nothing to export, which is reported differently from
    // rows that exist but are empty.
    tool.floorReadBack.AdvStringGrid2.SetRowCount(1);
    RunCommand("导出…");
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, "设备配置信息为空，请先读取");

    // The message names the physical floor, counted from 0, so the third entry is floor 2.
    ReadBack({{"-1", "0"}, {"1", "30"}, {"2", "?"}});
    RunCommand("导出…");
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[2].text, "物理层2：层高“?”不是整数");

    // A height the read-back shows negative is the unsigned register the sensor holds.
    ReadBack({{"-1", "0"}, {"1", "30"}, {"-32768", "-25536"}});
    RunCommand("导出…");
    // Still the three messages from the refused exports above: this one went through without a
    // box.
    EXPECT_EQ(dialogs.messages.size(), 3u);
    ASSERT_TRUE(dialogs.savedFile.has_value());
    // Heights are written unsigned, -25536 + 65536 = 40000, while display floors keep their sign,
    // so -32768 stays as it is.
    EXPECT_EQ(*dialogs.savedFile,
              "physical_floor,display_floor,height_dm\n0,-1,0\n1,1,30\n2,-32768,40000\n");
    EXPECT_EQ(dialogs.fileDialogs.back().suggestedName, "设备楼层表.csv");
}

} // namespace
} // namespace veltrano::testing

/*
 * Exercises the floor table editor through its boxes and buttons: Button21 generates the table, a
 * click on a grid row loads it into Edit69, Edit67 and Edit10, and Button18 writes those boxes
 * back. The lists in the form's state are the table itself and AdvStringGrid1 shows them, so most
 * tests look at both. An update works on whatever row number Edit69 holds, which is why a row is
 * selected after generating and before typing new values.
 */
#include "support/FormFixture.h"

#include <string>
#include <vector>

namespace veltrano::testing {
namespace {

using Texts = std::vector<std::string>;

// Every floor from the lowest to the highest, floor 0 only where the building has one.
Texts FloorsBetween(int lowest, int highest, bool hasFloorZero) {
    // Works the expected list out apart from the form's code: -1 to 2 gives -1, 1, 2, and a 0 in
    // between where the building has that floor.
    Texts floors;
    for (int floor = lowest; floor <= highest; ++floor)
        if (floor != 0 || hasFloorZero)
            floors.push_back(std::to_string(floor));
    return floors;
}

class FloorTableTest : public FormFixture {
protected:
    // The defaults describe a building without floor 0 and without configured heights; the default
    // height is still typed in but then has no effect.
    void Generate(const std::string& lowest, const std::string& highest, bool floorZero = false,
                  bool heights = false, const std::string& defaultHeight = "28") {
        tool.floorTable.Edit63.SetText(lowest);
        tool.floorTable.Edit64.SetText(highest);
        tool.floorTable.CheckBox1.SetChecked(floorZero);
        tool.floorTable.CheckBox2.SetChecked(heights);
        tool.floorTable.Edit16.SetText(defaultHeight);
        UserClick(tool.floorTable.Button21);
    }

    // Leaves the header out, so index 0 lines up with index 0 of Floors() and Heights().
    Texts GridColumn(int column) const {
        Texts texts;
        for (int row = 1; row < tool.floorTable.AdvStringGrid1.RowCount(); ++row)
            texts.push_back(tool.floorTable.AdvStringGrid1.Cell(column, row));
        return texts;
    }

    void SelectRow(int row) {
        form.RunEvent([&] { tool.floorTable.AdvStringGrid1.ClickCell(1, row); });
    }
    // Returns the form's own list, so each call sees the table as it then stands.
    const Texts& Floors() const { return form.State().DisplayFloors; }
    const Texts& Heights() const { return form.State().FloorHeights; }
};

TEST_F(FloorTableTest, GenerationCountsEveryFloorFromLowestToHighest) {
    struct Case {
        int lowest;
        int highest;
        bool floorZero;
        int rows;
    };
    // From -2 to 20 is 23 numbers, or 22 once 0 is left out. From -5 to -1 the box makes no
    // difference, as 0 is not in the range. From -10 to 89 with floor 0 reaches 100 floors.
    const Case cases[] = {{-2, 20, false, 22},  {-2, 20, true, 23}, {-5, -1, false, 5},
                          {-5, -1, true, 5},    {1, 20, false, 20}, {-10, 89, false, 99},
                          {-10, 89, true, 100}, {-1, 2, false, 3},  {88, 89, false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lowest) + " to " + std::to_string(c.highest) +
                     (c.floorZero ? " with floor 0" : ""));
        Generate(std::to_string(c.lowest), std::to_string(c.highest), c.floorZero);
        const Texts expected = FloorsBetween(c.lowest, c.highest, c.floorZero);
        EXPECT_EQ(tool.floorTable.Edit65.Text(), std::to_string(c.rows));
        EXPECT_EQ(Floors(), expected);
        // Without configured heights the list still has one entry for each floor, all "0".
        EXPECT_EQ(Heights(), Texts(expected.size(), "0"));
        EXPECT_EQ(tool.floorTable.AdvStringGrid1.RowCount(), c.rows + 1);
        EXPECT_EQ(GridColumn(1), expected);
        EXPECT_EQ(GridColumn(0).back(), std::to_string(c.rows - 1));
        // Generation selects physical floor 0 and loads its row, ready for an update.
        EXPECT_EQ(tool.floorTable.Edit69.Text(), "0");
        EXPECT_EQ(tool.floorTable.Edit67.Text(), std::to_string(c.lowest));
        EXPECT_EQ(tool.floorTable.Edit10.Text(), "0");
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FloorTableTest, ConfiguredHeightsLeaveTheBottomFloorAtZero) {
    Generate("-2", "20", false, true, "28");
    ASSERT_EQ(Heights().size(), 22u);
    EXPECT_EQ(Heights()[0], "0");
    // All 22 floors have an entry, and the 21 above the bottom one get the typed height.
    EXPECT_EQ(Texts(Heights().begin() + 1, Heights().end()), Texts(21, "28"));
    EXPECT_EQ(GridColumn(2), Heights());
}

TEST_F(FloorTableTest, GenerationRefusesBadRangesWithItsMessages) {
    struct Case {
        const char* lowest;
        const char* highest;
        const char* message;
    };
    // The order of the two floors is checked before their limits: 95 to 20 is also beyond 89 but
    // is told about the order. -11 and 90 are the first values past each limit, and an equal pair
    // is refused as well.
    const Case cases[] = {{"5", "5", "最低层应小于最高层"}, {"95", "20", "最低层应小于最高层"},
                          {"-11", "5", "最低层超界"},       {"1", "90", "最高层超界"},
                          {"0", "5", "请输入非0值"},        {"-5", "0", "请输入非0值"},
                          {"1", "x", "输入信息不合法"},     {"", "20", "输入信息不合法"},
                          {"1.5", "20", "输入信息不合法"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lowest) + " to " + c.highest);
        dialogs.messages.clear();
        Generate(c.lowest, c.highest);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, c.message);
        EXPECT_EQ(dialogs.messages[0].caption, "Veltrano V2.2");
        EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::None);
        // "22" and the 11 grid rows are what the form starts with, so a refused generation has
        // changed neither.
        EXPECT_EQ(tool.floorTable.Edit65.Text(), "22");
        EXPECT_TRUE(Floors().empty());
        EXPECT_EQ(tool.floorTable.AdvStringGrid1.RowCount(), 11);
    }
    EXPECT_TRUE(dialogs.errors.empty()) << "generation catches its own errors";
}

TEST_F(FloorTableTest, UpdateRenumbersFromTheSelectedRow) {
    Generate("-2", "20");
    SelectRow(3); // physical floor 2
    EXPECT_EQ(tool.floorTable.Edit69.Text(), "2");
    EXPECT_EQ(tool.floorTable.Edit67.Text(), "1");
    EXPECT_EQ(tool.floorTable.Edit10.Text(), "0");

    tool.floorTable.Edit67.SetText("3");
    UserClick(tool.floorTable.Button18);
    Texts expected = {"-2", "-1"};
    // Physical floors 0 and 1 keep -2 and -1, and the 20 rows from the selected one on count up
    // from 3 to 22. The number of floors stays at 22.
    for (int floor = 3; floor <= 22; ++floor)
        expected.push_back(std::to_string(floor));
    EXPECT_EQ(Floors(), expected);
    EXPECT_EQ(GridColumn(1), expected);

    SelectRow(1);
    tool.floorTable.Edit67.SetText("-3");
    UserClick(tool.floorTable.Button18);
    // Started at the bottom row, all 22 floors are renumbered: -3 to -1, then 1 to 19.
    EXPECT_EQ(Floors(), FloorsBetween(-3, 19, false)) << "floor 0 skipped";
}

TEST_F(FloorTableTest, UpdateSetsTheHeightOfTheSelectedRowAlone) {
    Generate("1", "5", false, true, "30");
    // Row 1 is the bottom floor: generation leaves its height at 0, but an update may set it.
    for (const int row : {1, 4}) {
        SelectRow(row);
        tool.floorTable.Edit10.SetText("35");
        UserClick(tool.floorTable.Button18);
    }
    EXPECT_EQ(Heights(), (Texts{"35", "30", "30", "35", "30"}));
    EXPECT_EQ(GridColumn(2), Heights());

    // The box is read at the time of the update, not when the table was generated.
    tool.floorTable.CheckBox2.SetChecked(false);
    SelectRow(2);
    tool.floorTable.Edit10.SetText("99");
    UserClick(tool.floorTable.Button18);
    EXPECT_EQ(Heights()[1], "30") << "heights not configured: the row keeps its height";
}

TEST_F(FloorTableTest, UpdateWithAHeaderRowSelectedChangesNothing) {
    Generate("-2", "20");
    // The header's titles are loaded into the boxes like any other row, so the update then fails
    // on a word where it needs a row number.
    SelectRow(0);
    EXPECT_EQ(tool.floorTable.Edit69.Text(), "物理层");
    UserClick(tool.floorTable.Button18);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0], "'物理层' is not a valid integer value");
    // The row number is read before anything is written, so the failure leaves the table whole.
    EXPECT_EQ(Floors(), FloorsBetween(-2, 20, false));
}

TEST_F(FloorTableTest, AHeightIsKeptWhenTheDisplayFloorIsNoNumber) {
    Generate("1", "3", false, true, "30");
    SelectRow(2);
    tool.floorTable.Edit10.SetText("33");
    // The height is stored before this text is read as a number. The error then ends the update
    // between the two steps, so the list has 33 while the grid still shows 30.
    tool.floorTable.Edit67.SetText("two");
    UserClick(tool.floorTable.Button18);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(Heights()[1], "33");
    EXPECT_EQ(tool.floorTable.AdvStringGrid1.Cell(2, 2), "30") << "the grid is not refreshed";
}

TEST_F(FloorTableTest, UpdateOfARowTheTableDoesNotHaveIsRefused) {
    // With no table even row 0 does not exist, and the message asks for a generation instead of
    // giving a range.
    tool.floorTable.Edit69.SetText("0");
    UserClick(tool.floorTable.Button18);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "楼层表为空，请先生成序列");

    Generate("-2", "20");
    // With 22 floors the last row is 21, so 22 is the first one too many. Such a number is
    // answered with a message and not with a conversion error.
    for (const char* row : {"22", "-1", "100"}) {
        SCOPED_TRACE(row);
        dialogs.messages.clear();
        tool.floorTable.Edit69.SetText(row);
        tool.floorTable.Edit67.SetText("5");
        UserClick(tool.floorTable.Button18);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, "物理层超出范围（允许范围：0-21）");
        EXPECT_EQ(dialogs.messages[0].caption, "提示");
        EXPECT_EQ(Floors(), FloorsBetween(-2, 20, false));
    }
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(FloorTableTest, DeviceGridRowsLoadTheEditorGridsRow) {
    Generate("1", "5");
    // Makes the device grid longer than the editor's six rows, so that its row 30 can be clicked.
    tool.floorReadBack.AdvStringGrid2.SetRowCount(31);
    form.RunEvent([&] { tool.floorReadBack.AdvStringGrid2.ClickCell(0, 3); });
    // The boxes are filled from the editor grid's row of the same number, whatever the device grid
    // shows there: row 3 is physical floor 2 with display floor 3.
    EXPECT_EQ(tool.floorTable.Edit69.Text(), "2");
    EXPECT_EQ(tool.floorTable.Edit67.Text(), "3");

    // The editor grid has rows 0 to 5 only.
    form.RunEvent([&] { tool.floorReadBack.AdvStringGrid2.ClickCell(0, 30); });
    // A row the editor grid lacks clears the three boxes, so no earlier row stays behind in them,
    // and raises no error.
    EXPECT_EQ(tool.floorTable.Edit69.Text(), "");
    EXPECT_EQ(tool.floorTable.Edit67.Text(), "");
    EXPECT_EQ(tool.floorTable.Edit10.Text(), "");
    EXPECT_TRUE(dialogs.errors.empty());
}

} // namespace
} // namespace veltrano::testing

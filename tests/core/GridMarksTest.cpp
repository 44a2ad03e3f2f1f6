// Marked cells and context commands of the window model's grids, which the view shows as
// coloured cells and menu items.
#include "support/WindowFixture.h"

namespace veltrano::testing {
namespace {

using GridMarksTest = ShellFixture;

TEST_F(GridMarksTest, AMarkIsNotifiedForItsCellAloneAndGoesWithItsRow) {
    Grid& grid = form.Get<Grid>("AdvStringGrid2");
    std::vector<std::pair<int, int>> notified;
    grid.CellMarkChanged.Connect([&](int column, int row) { notified.emplace_back(column, row); });
    int textChanges = 0;
    grid.CellChanged.Connect([&](int, int) { ++textChanges; });

    // The second, identical call raises no notice, which is why the list below holds the cell
    // once. Marking also leaves CellChanged silent, so a listener for texts does not see marks.
    grid.SetCellMarked(2, 3, true);
    grid.SetCellMarked(2, 3, true);
    EXPECT_TRUE(grid.CellMarked(2, 3));
    EXPECT_FALSE(grid.CellMarked(1, 3));
    EXPECT_FALSE(grid.CellMarked(2, 99)) << "a cell the grid does not have";
    EXPECT_EQ(notified, (std::vector<std::pair<int, int>>{{2, 3}}));
    EXPECT_EQ(textChanges, 0);
    // Reading and writing differ outside the grid: asking for a missing cell answers false, but
    // marking one throws. Columns run from 0 to 2, so 3 is the first invalid one.
    EXPECT_THROW(grid.SetCellMarked(3, 1, true), std::out_of_range);

    // Three rows keep indexes 0 to 2, so row 3 is dropped together with its mark.
    grid.SetRowCount(3);
    grid.SetRowCount(11);
    EXPECT_FALSE(grid.CellMarked(2, 3)) << "rows added again come unmarked";

    grid.SetCellMarked(0, 1, true);
    grid.SetCellMarked(1, 2, true);
    notified.clear();
    // Clearing notifies the cells that were marked, not the whole grid.
    grid.ClearMarks();
    EXPECT_FALSE(grid.CellMarked(0, 1));
    EXPECT_FALSE(grid.CellMarked(1, 2));
    EXPECT_EQ(notified, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}));
}

TEST_F(GridMarksTest, ContextCommandsKeepTheirOrder) {
    Grid& grid = form.Get<Grid>("AdvStringGrid1");
    EXPECT_TRUE(grid.ContextCommands().empty()) << "the window alone offers none";
    std::string ran;
    grid.AddContextCommand("一", [&] { ran += "1"; });
    grid.AddContextCommand("二", [&] { ran += "2"; });
    ASSERT_EQ(grid.ContextCommands().size(), 2u);
    EXPECT_EQ(grid.ContextCommands()[0].caption, "一");
    // Running the commands in reverse shows that each entry keeps its own handler: "2" is appended
    // before "1".
    grid.ContextCommands()[1].onClick();
    grid.ContextCommands()[0].onClick();
    EXPECT_EQ(ran, "21");
}

} // namespace
} // namespace veltrano::testing

// The floor grids on the screen: the commands of their context menus and the cells that the
// compare marks, as the user and assistive technology meet them.
#include "qt/GridView.h"
#include "features/ServiceTool.h"
#include "qt/FormView.h"
#include "support/Fakes.h"
#include "support/qt/ContextMenu.h"
#include "support/qt/ViewFixture.h"

#include <QAccessible>
#include <QApplication>

#include <gtest/gtest.h>

namespace veltrano::testing {
namespace {

// Opens the grids' context menus and checks what the user gets: the commands offered, the file
// saved, the count of differences in the status bar and the marks on the cells. The tests write
// through the form model behind `tool` and read back from the widgets of `view`, so a value must
// pass from the model to the screen to be seen. Shown looks a grid up by its object name and gives
// null when none has it, so a misspelt name must be caught before the pointer is used.
class GridViewTest : public ViewFixture {
protected:
    GridView* Shown(const char* name) const { return view.findChild<GridView*>(name); }
};

TEST_F(GridViewTest, EachGridOffersItsCommandsUnderTheirNames) {
    const struct {
        const char* grid;
        QStringList captions;
    } cases[] = {
        {"AdvStringGrid1", {QStringLiteral("导出楼层表…"), QStringLiteral("导入楼层表…")}},
        {"AdvStringGrid2", {QStringLiteral("导出…"), QStringLiteral("与楼层表比较")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid);
        GridView* grid = Shown(c.grid);
        ASSERT_NE(grid, nullptr);
        QStringList captions;
        // No caption is passed, so the menu is just listed and no command is chosen.
        for (const MenuItem& item : UseContextMenu(grid->viewport(), {20, 20})) {
            captions << item.text;
            EXPECT_EQ(item.accessibleName, item.text);
            EXPECT_TRUE(item.enabled);
        }
        EXPECT_EQ(captions, c.captions);
    }
}

TEST_F(GridViewTest, ACommandRunsOnceTheMenuHasClosed) {
    tool.floorTable.Edit63.SetText("1");
    tool.floorTable.Edit64.SetText("3");
    // The click fills the table from the two edits: 1 to 3 gives three rows, physical floors 0, 1
    // and 2 with display floors 1, 2 and 3 and height 0, as the saved text below shows.
    tool.floorTable.Button21.Click();
    UseContextMenu(Shown("AdvStringGrid1")->viewport(), {20, 20}, QStringLiteral("导出楼层表…"));
    ASSERT_TRUE(dialogs.savedFile.has_value());
    EXPECT_EQ(*dialogs.savedFile, "physical_floor,display_floor,height_dm\n0,1,0\n1,2,0\n2,3,0\n");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(GridViewTest, ADifferingCellIsColouredAndSaysSo) {
    tool.floorTable.Edit63.SetText("1");
    tool.floorTable.Edit64.SetText("3");
    tool.floorTable.Button21.Click();
    Grid& device = tool.floorReadBack.AdvStringGrid2;
    // Four rows are the header and three floors, filled with the same values that the floor table
    // holds.
    device.SetRowCount(4);
    for (int row = 1; row < 4; ++row) {
        device.SetCell(0, row, std::to_string(row - 1));
        device.SetCell(1, row, std::to_string(row));
        device.SetCell(2, row, "0");
    }
    // Grid row 2 is physical floor 1, whose display floor is 2 in the floor table. The 7 is the
    // one difference.
    device.SetCell(1, 2, "7");
    UseContextMenu(Shown("AdvStringGrid2")->viewport(), {20, 20}, QStringLiteral("与楼层表比较"));
    EXPECT_EQ(form.StatusBar1.Panel(0), "设备楼层表有1处不同");

    GridView* shown = Shown("AdvStringGrid2");
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(shown);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(::testing::Message() << "row " << row << ", column " << column);
            // The shown model and the accessible table do not count the header row, so grid cell
            // (1, 2), column first, is row 1, column 1 here.
            const bool differs = row == 1 && column == 1;
            const QModelIndex index = shown->model()->index(row, column);
            EXPECT_EQ(index.data(Qt::BackgroundRole).value<QColor>(),
                      differs ? GridView::kMarkedCellColor : QColor());
            QAccessibleInterface* cell = table->tableInterface()->cellAt(row, column);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->text(QAccessible::Description),
                      differs ? QStringLiteral("与楼层表不同") : QString());
        }

    // A new read-back takes the marks away.
    device.SetCell(1, 2, "2");
    // Writing the cell is enough, with no second comparison. The role must be empty, not merely
    // another colour.
    EXPECT_EQ(shown->model()->index(1, 1).data(Qt::BackgroundRole), QVariant());
    EXPECT_EQ(table->tableInterface()->cellAt(1, 1)->text(QAccessible::Description), QString());
}

} // namespace
} // namespace veltrano::testing

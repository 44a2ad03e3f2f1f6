/*
 * Exercises the controls of the window model directly and reads back the texts, indexes, notices
 * and dialog entries they produce. The fixture supplies a form with its tool panels, and a test
 * either writes a property from code or acts as the user through calls such as UserClick. The
 * difference matters: a programmatic write or Click runs the model alone, while an error thrown
 * during a user click ends up in the recorded dialogs. Notices are counted by connecting to a
 * control's signal before the change is made, so the connection has to come first in such a test.
 */
#include "link/Conversions.h"
#include "support/FormFixture.h"

namespace veltrano::testing {
namespace {

using FormModelTest = FormFixture;

// The window as the user first sees it, as far as the other operations rely on it. The rest of
// the design table is shown by the view, which the view tests compare with the table row by row.
TEST_F(FormModelTest, StartsClosedIdleAndEmpty) {
    EXPECT_EQ(form.btn_Com.Caption(), "打开串口");
    // Silver is the starting colour the status lamp's toggling relies on: the first decoded reply
    // turns a silver lamp lime.
    for (const Shape* indicator : {&form.shp_Com, &form.Shape_baut, &tool.liveStatus.Shape2})
        EXPECT_EQ(indicator->Brush(), kSilver) << indicator->Name();
    EXPECT_EQ(form.Edit3.Text(), "01");
    // Text and index are independent here: a rate is displayed while no item is selected, so code
    // that took the rate from the index would get -1. ComboBox1 below starts with the same text
    // but with item 3 selected.
    EXPECT_EQ(form.cbb_Baud.Text(), "9600");
    EXPECT_EQ(form.cbb_Baud.ItemIndex(), -1);
    EXPECT_EQ(tool.busAddress.ComboBox1.ItemIndex(), 3);
    EXPECT_EQ(tool.busAddress.ComboBox1.Text(), "9600");
    EXPECT_EQ(form.Edit75.Text(), "0");
    EXPECT_EQ(form.Edit76.Text(), "0");
    for (int panel = 0; panel < StatusBar::kPanelCount; ++panel)
        EXPECT_EQ(form.StatusBar1.Panel(panel), "");

    EXPECT_EQ(form.Edit_CMD.Text(), "");
    // Both timers must start disabled, otherwise requests could go out before the user starts
    // anything.
    for (const Timer* timer : {&tool.liveStatus.Timer5, &tool.baudScan.Timer_baut}) {
        EXPECT_FALSE(timer->Enabled()) << timer->Name();
        EXPECT_EQ(timer->Interval(), 1000) << timer->Name();
    }
    EXPECT_TRUE(form.Memo_MSG.Lines().empty());
    EXPECT_EQ(form.State().ReadCount, 0);
    EXPECT_EQ(form.State().ReceiveCount, 0);
}

TEST_F(FormModelTest, TwoCaptionsEndInABlank) {
    // The trailing blank is part of the caption and the comparison is exact, so trimming either
    // text breaks this test.
    EXPECT_EQ(tool.busAddress.Button4.Caption(), "查询设备ID ");
    EXPECT_EQ(tool.busAddress.Button5.Caption(), "设置ID ");
}

TEST_F(FormModelTest, ItemIndexShowsItsItemOrNothing) {
    struct Case {
        int index;
        int expectedIndex;
        const char* expectedText;
    };
    // Indexes run from 0 to 7, so 8 is the first one past the end. An index outside the range
    // deselects instead of throwing, and is stored as -1 whatever its value, as -5 shows. Case 8
    // follows 7 on purpose: the text "115200" must be emptied and not left over.
    const Case cases[] = {
        {0, 0, "1200"}, {7, 7, "115200"}, {8, -1, ""}, {-1, -1, ""}, {-5, -1, ""}};
    for (const auto& [index, expectedIndex, expectedText] : cases) {
        SCOPED_TRACE(index);
        form.cbb_Baud.SetItemIndex(index);
        EXPECT_EQ(form.cbb_Baud.ItemIndex(), expectedIndex);
        EXPECT_EQ(form.cbb_Baud.Text(), expectedText);
    }
}

TEST_F(FormModelTest, TypedTextSelectsOnlyAnExactItem) {
    tool.busAddress.ComboBox1.SetText("115200");
    EXPECT_EQ(tool.busAddress.ComboBox1.ItemIndex(), 7);
    // A rate that is not in the list is kept as typed, but the index drops from 7 to -1, so the
    // earlier selection does not linger behind the new text.
    tool.busAddress.ComboBox1.SetText("14400");
    EXPECT_EQ(tool.busAddress.ComboBox1.ItemIndex(), -1);
    EXPECT_EQ(tool.busAddress.ComboBox1.Text(), "14400");
}

TEST_F(FormModelTest, ReplacingItemsOfAPickOnlyListSelectsNothing) {
    // New items do not select the first entry by themselves; a port is chosen only by the explicit
    // index set below, where 1 means the second item.
    form.cbb_Com.SetItems({"ttyS0", "ttyUSB0"});
    EXPECT_EQ(form.cbb_Com.ItemIndex(), -1);
    EXPECT_EQ(form.cbb_Com.Text(), "");
    form.cbb_Com.SetItemIndex(1);
    EXPECT_EQ(form.cbb_Com.Text(), "ttyUSB0");
}

TEST_F(FormModelTest, ChangesAreNotifiedToTheView) {
    int notifications = 0;
    form.Edit3.Changed.Connect([&] { ++notifications; });
    form.Edit3.SetText("05");
    // Setting the text it already has raises no notice, so the two calls give a count of 1. A view
    // that writes back what it was told therefore does not start an endless exchange.
    form.Edit3.SetText("05");
    EXPECT_EQ(notifications, 1);

    std::vector<std::string> appended;
    int clears = 0;
    // The signal carries no line, so the listener fetches the last one itself. This works because
    // the line is already stored when the notice is raised.
    form.Memo_MSG.LineAppended.Connect(
        [&] { appended.push_back(form.Memo_MSG.Line(form.Memo_MSG.LineCount() - 1)); });
    form.Memo_MSG.Cleared.Connect([&] { ++clears; });
    // Bytes are logged as two upper-case hex digits followed by a blank, so 0x0A becomes "0A " and
    // the line ends in a blank.
    form.Memo_MSG.Append(Traffic::Received, std::vector<std::uint8_t>{0x0A});
    form.Memo_MSG.Clear();
    EXPECT_EQ(appended, std::vector<std::string>{"串口接收：0A "});
    EXPECT_EQ(clears, 1);
}

TEST_F(FormModelTest, ProgrammaticClickRunsTheBoundHandlerEvenWhenHidden) {
    // The timer is switched on first, so finding it off afterwards proves that the hidden button's
    // handler ran.
    tool.liveStatus.Timer5.SetEnabled(true);
    tool.liveStatus.Button3.SetVisible(false);
    tool.liveStatus.Button3.Click();
    EXPECT_FALSE(tool.liveStatus.Timer5.Enabled());

    int runs = 0;
    tool.floorDownload.Button8.SetOnClick([&] { ++runs; });
    tool.floorDownload.Button8.Click();
    EXPECT_EQ(runs, 1);
}

TEST_F(FormModelTest, BothGridsRunTheSameCellHandler) {
    tool.floorTable.AdvStringGrid1.SetCell(0, 2, "1");
    tool.floorTable.AdvStringGrid1.SetCell(1, 2, "-1");
    tool.floorTable.AdvStringGrid1.SetCell(2, 2, "30");
    // A decoy: the handler fills the edits from AdvStringGrid1 even when the click lands in
    // AdvStringGrid2, so this text must not appear in any of them.
    tool.floorReadBack.AdvStringGrid2.SetCell(1, 2, "other grid");

    // The column of the click does not matter: clicking column 1 copies all three columns of row
    // 2, giving 1, -1 and 30.
    tool.floorReadBack.AdvStringGrid2.ClickCell(1, 2);
    EXPECT_EQ(tool.floorTable.Edit69.Text(), "1");
    EXPECT_EQ(tool.floorTable.Edit67.Text(), "-1");
    EXPECT_EQ(tool.floorTable.Edit10.Text(), "30");

    // The header row is not excluded, so a click on row 0 puts the column titles into the edits.
    tool.floorTable.AdvStringGrid1.ClickCell(0, 0);
    EXPECT_EQ(tool.floorTable.Edit69.Text(), "物理层");
    EXPECT_EQ(tool.floorTable.Edit67.Text(), "显示层");
    EXPECT_EQ(tool.floorTable.Edit10.Text(), "层高");
}

TEST_F(FormModelTest, AGridCellChangeIsNotifiedForThatCellAlone) {
    std::vector<std::pair<int, int>> cells;
    int wholeGrid = 0;
    tool.floorTable.AdvStringGrid1.CellChanged.Connect(
        [&](int column, int row) { cells.emplace_back(column, row); });
    tool.floorTable.AdvStringGrid1.Changed.Connect([&] { ++wholeGrid; });
    tool.floorTable.AdvStringGrid1.SetCell(2, 5, "28");
    tool.floorTable.AdvStringGrid1.SetCell(2, 5, "28"); // unchanged: no notice
    tool.floorTable.AdvStringGrid1.SetCell(0, 0, "Floor");
    EXPECT_EQ(cells, (std::vector<std::pair<int, int>>{{2, 5}, {0, 0}}));
    EXPECT_EQ(wholeGrid, 0);
    // A new row count concerns the grid as a whole and raises Changed once, whereas the cell
    // writes above left that count at 0. A listener needs both signals to stay up to date.
    tool.floorTable.AdvStringGrid1.SetRowCount(20);
    EXPECT_EQ(wholeGrid, 1);
}

TEST_F(FormModelTest, GridsStartWithAHeaderAndTenEmptyRows) {
    for (const Grid* grid : {&tool.floorTable.AdvStringGrid1, &tool.floorReadBack.AdvStringGrid2}) {
        // Row 0 is the header, so the ten data rows are 1 to 10 and the count is 11.
        EXPECT_EQ(grid->RowCount(), 11);
        EXPECT_EQ(grid->ColumnCount(), 3);
        EXPECT_EQ(grid->Cell(2, 0), "层高");
        EXPECT_EQ(grid->Cell(0, 10), "");
    }
}

TEST_F(FormModelTest, AnEscapedErrorIsShownAndWhatWasDoneStays) {
    tool.floorDownload.Button8.SetOnClick([&] {
        form.Edit73.SetText("changed");
        // StrToInt throws while the argument is still being evaluated, so SetText is never reached
        // and Edit72 keeps "00". Edit73 was written before that and is not rolled back.
        form.Edit72.SetText(std::to_string(StrToInt(tool.floorTable.Edit65.Text())));
    });
    tool.floorTable.Edit65.SetText("x");
    // The exception does not leave UserClick; its message is found in the recorded dialogs
    // instead.
    UserClick(tool.floorDownload.Button8);
    EXPECT_EQ(form.Edit73.Text(), "changed");
    EXPECT_EQ(form.Edit72.Text(), "00");
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0], "'x' is not a valid integer value");
}

TEST_F(FormModelTest, DisabledTimerDoesNotTick) {
    int ticks = 0;
    tool.liveStatus.Timer5.SetOnTimer([&] { ++ticks; });
    // A tick while disabled is dropped, not saved up: after enabling, one further tick gives a
    // total of 1.
    tool.liveStatus.Timer5.Tick();
    tool.liveStatus.Timer5.SetEnabled(true);
    tool.liveStatus.Timer5.Tick();
    EXPECT_EQ(ticks, 1);
}

} // namespace
} // namespace veltrano::testing

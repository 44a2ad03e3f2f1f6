// The floor table downloaded to the virtual sensor and read back from it.
#include "SensorFixture.h"

namespace veltrano::testing {
namespace {

using FloorConfigurationTest = SensorFixture;

// Generates a table, sends it, then reads it back through separate widgets, so the final
// comparison is between the sensor's copy and the window's own table.
TEST_F(FloorConfigurationTest, ADownloadedTableReadsBackRowByRow) {
    StartSensor();
    OpenSensorPort();

    // From -3 to 4 there are eight whole numbers, but the total comes out as 7: display floor 0 is
    // left out, giving -3, -2, -1, 1, 2, 3, 4.
    tool.floorTable.Edit63.SetText("-3");
    tool.floorTable.Edit64.SetText("4");
    tool.floorTable.CheckBox2.SetChecked(true);
    tool.floorTable.Edit16.SetText("33");
    Click(tool.floorTable.Button21);
    ASSERT_EQ(tool.floorTable.Edit65.Text(), "7");

    // Nothing else was requested since the port opened, so a count of 3 means one for each step of
    // the download.
    ASSERT_TRUE(ClickAndWaitFor(tool.floorDownload.Button22, " 22_楼层高度配置完成！"));
    EXPECT_EQ(form.State().ReadCount, 3);

    ASSERT_TRUE(ClickAndWaitFor(tool.floorReadBack.Button19, "23_读取设备总层数成功"));
    EXPECT_EQ(tool.floorReadBack.Edit17.Text(), "7");
    ASSERT_TRUE(ClickAndWaitFor(tool.floorReadBack.Button20, "24_读取显示层序列成功"));
    ASSERT_TRUE(ClickAndWaitFor(tool.floorReadBack.Button23, "25_读取楼层高度成功"));

    // The row counts must match before the loop, which walks both grids by the row count of one.
    // Row 0 holds no floor, so the loop starts at 1.
    ASSERT_EQ(tool.floorReadBack.AdvStringGrid2.RowCount(),
              tool.floorTable.AdvStringGrid1.RowCount());
    for (int row = 1; row < tool.floorTable.AdvStringGrid1.RowCount(); ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(tool.floorReadBack.AdvStringGrid2.Cell(column, row),
                      tool.floorTable.AdvStringGrid1.Cell(column, row))
                << "row " << row << ", column " << column;

    // The frozen car stands at physical floor 1: display floor -2 of the new table.
    ASSERT_TRUE(ClickAndWaitFor(tool.liveStatus.Button7, "读取当前状态成功"));
    EXPECT_EQ(tool.liveStatus.Label34.Caption(), "1");
    EXPECT_EQ(tool.liveStatus.Label2.Caption(), "-2");
    // Heights are entered in decimetres: 33 for the one storey between physical floors 0 and 1
    // shows as 3.3.
    EXPECT_EQ(tool.liveStatus.Label55.Caption(), "3.3") << "the car stands one storey of 3.3 m up";
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_TRUE(dialogs_.errors.empty());
}

// The table checked at the click is the table the sensor gets, whatever the user generates or
// types while the three steps cross the line.
TEST_F(FloorConfigurationTest, TheSensorGetsTheTableCheckedAtTheClick) {
    StartSensor();
    OpenSensorPort();
    auto& table = tool.floorTable;
    table.Edit63.SetText("-3");
    table.Edit64.SetText("4");
    table.CheckBox2.SetChecked(true);
    table.Edit16.SetText("33");
    Click(table.Button21);
    // Copied before anything changes the grid: seven floors of three cells, 21 strings in row
    // order.
    std::vector<std::string> clicked;
    for (int row = 1; row < table.AdvStringGrid1.RowCount(); ++row)
        for (int column = 0; column < 3; ++column)
            clicked.push_back(table.AdvStringGrid1.Cell(column, row));

    // Leaves a shorter table with other heights, and then a total of 150 that disagrees even with
    // that table, so a step that read any of these inputs late would send something different.
    const auto regenerate = [&] {
        table.Edit63.SetText("-1");
        table.Edit64.SetText("2");
        table.Edit16.SetText("45");
        Click(table.Button21);
        table.Edit65.SetText("150");
    };
    // Changes the inputs again from inside the status update that ends the first step, before the
    // later steps are finished.
    form.StatusBar1.Changed.Connect([&] {
        if (form.StatusBar1.Panel(0) == "第一步：设置总楼层完成")
            regenerate();
    });
    // Clicked without waiting, because the first change has to fall while the download is still
    // under way.
    Click(tool.floorDownload.Button22);
    regenerate();
    ASSERT_TRUE(WaitForPanel0(" 22_楼层高度配置完成！"));
    // Three floors (-1, 1, 2) and the heading row make 4. This shows the inputs really changed,
    // without which the comparison below would prove nothing.
    ASSERT_EQ(table.AdvStringGrid1.RowCount(), 4) << "the window shows the new table";

    ASSERT_TRUE(ClickAndWaitFor(tool.floorReadBack.Button19, "23_读取设备总层数成功"));
    EXPECT_EQ(tool.floorReadBack.Edit17.Text(), "7");
    ASSERT_TRUE(ClickAndWaitFor(tool.floorReadBack.Button20, "24_读取显示层序列成功"));
    ASSERT_TRUE(ClickAndWaitFor(tool.floorReadBack.Button23, "25_读取楼层高度成功"));
    std::vector<std::string> read;
    for (int row = 1; row < tool.floorReadBack.AdvStringGrid2.RowCount(); ++row)
        for (int column = 0; column < 3; ++column)
            read.push_back(tool.floorReadBack.AdvStringGrid2.Cell(column, row));
    EXPECT_EQ(read, clicked);
}

// A table with a height the frame cannot carry is refused before anything is sent: the
// sensor keeps its whole old configuration, not a new total and new display floors over its
// old heights.
TEST_F(FloorConfigurationTest, ATableThatCannotBeSentLeavesTheSensorAsItWas) {
    StartSensor();
    OpenSensorPort();
    // Uses EXPECT because ASSERT returns without a value, which a lambda returning the cells
    // cannot do. The total goes first, so a changed total shows up as well as a changed row.
    const auto readDeviceTable = [&] {
        EXPECT_TRUE(ClickAndWaitFor(tool.floorReadBack.Button19, "23_读取设备总层数成功"));
        EXPECT_TRUE(ClickAndWaitFor(tool.floorReadBack.Button20, "24_读取显示层序列成功"));
        EXPECT_TRUE(ClickAndWaitFor(tool.floorReadBack.Button23, "25_读取楼层高度成功"));
        std::vector<std::string> cells{tool.floorReadBack.Edit17.Text()};
        const Grid& grid = tool.floorReadBack.AdvStringGrid2;
        for (int row = 1; row < grid.RowCount(); ++row)
            for (int column = 0; column < 3; ++column)
                cells.push_back(grid.Cell(column, row));
        return cells;
    };
    const auto before = readDeviceTable();

    tool.floorTable.Edit63.SetText("-1");
    tool.floorTable.Edit64.SetText("5");
    tool.floorTable.CheckBox2.SetChecked(true);
    tool.floorTable.Edit16.SetText("2.8");
    Click(tool.floorTable.Button21);
    // Both counts are taken after the first read-back, which raises them itself, and just before
    // the click that must leave them alone.
    const auto requests = form.State().ReadCount;
    const auto lines = form.Memo_MSG.LineCount();
    Click(tool.floorDownload.Button22);
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, "物理层1：层高“2.8”不是整数");
    EXPECT_EQ(dialogs_.messages[0].caption, "提示");
    // Gives a wrongly sent request and its reply time to reach the log; checked at once, the
    // counts could match too early.
    Pump(600ms);
    EXPECT_EQ(form.Memo_MSG.LineCount(), lines) << "nothing sent, nothing answered";
    EXPECT_EQ(form.State().ReadCount, requests);

    EXPECT_EQ(readDeviceTable(), before);
    EXPECT_TRUE(dialogs_.errors.empty());
}

// A table kept in a file is taken up again, sent to the sensor, read back and compared.
TEST_F(FloorConfigurationTest, AnImportedTableReadsBackTheSame) {
    StartSensor();
    OpenSensorPort();

    dialogs_.fileToOpen.outcome = OpenedFile::Outcome::Read;
    // The input has a byte order mark, CRLF line ends and a blank last line, none of which may
    // become a floor: the total below is 5. The height 40000 fits 16 bits unsigned but not signed.
    dialogs_.fileToOpen.content = "\xEF\xBB\xBFphysical_floor,display_floor,height_dm\r\n"
                                  "0,-2,0\r\n1,-1,32\r\n2,1,45\r\n3,2,33\r\n4,3,40000\r\n\r\n";
    RunCommand(tool.floorTable.AdvStringGrid1, "导入楼层表…");
    ASSERT_EQ(tool.floorTable.Edit65.Text(), "5");

    ASSERT_TRUE(ClickAndWaitFor(tool.floorDownload.Button22, " 22_楼层高度配置完成！"));
    ASSERT_TRUE(ClickAndWaitFor(tool.floorReadBack.Button19, "23_读取设备总层数成功"));
    ASSERT_TRUE(ClickAndWaitFor(tool.floorReadBack.Button20, "24_读取显示层序列成功"));
    ASSERT_TRUE(ClickAndWaitFor(tool.floorReadBack.Button23, "25_读取楼层高度成功"));
    // Row 5 is physical floor 4 and column 2 its height: 40000 - 65536 = -25536.
    EXPECT_EQ(tool.floorReadBack.AdvStringGrid2.Cell(2, 5), "-25536")
        << "a height above 32767 reads back as a signed register";

    // The two tables must count as alike even though the device's cell reads -25536 where the file
    // gave 40000.
    RunCommand(tool.floorReadBack.AdvStringGrid2, "与楼层表比较");
    EXPECT_EQ(form.StatusBar1.Panel(0), "设备楼层表与本地一致");

    // The sensor's copy saved as a file is the file that was imported.
    RunCommand(tool.floorReadBack.AdvStringGrid2, "导出…");
    ASSERT_TRUE(dialogs_.savedFile.has_value());
    // The rows are the same but the form is plainer: no byte order mark, bare LF, no blank last
    // line, and -25536 written as 40000 again.
    EXPECT_EQ(*dialogs_.savedFile, "physical_floor,display_floor,height_dm\n"
                                   "0,-2,0\n1,-1,32\n2,1,45\n3,2,33\n4,3,40000\n");
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_TRUE(dialogs_.errors.empty());
}

} // namespace
} // namespace veltrano::testing

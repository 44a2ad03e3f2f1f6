// The floor table downloaded to the virtual sensor and read back from it.
#include "SensorFixture.h"

namespace veltrano::testing {
namespace {

using FloorConfigurationTest = SensorFixture;

TEST_F(FloorConfigurationTest, ADownloadedTableReadsBackRowByRow) {
    StartSensor();
    OpenSensorPort();

    tool.floorTable.Edit63.SetText("-3");
    tool.floorTable.Edit64.SetText("4");
    tool.floorTable.CheckBox2.SetChecked(true);
    tool.floorTable.Edit16.SetText("33");
    Click(tool.floorTable.Button21);
    ASSERT_EQ(tool.floorTable.Edit65.Text(), "7");

    ASSERT_TRUE(ClickAndWaitFor(tool.floorDownload.Button22, " 22_楼层高度配置完成！"));
    EXPECT_EQ(form.State().ReadCount, 3);

    ASSERT_TRUE(ClickAndWaitFor(tool.floorReadBack.Button19, "23_读取设备总层数成功"));
    EXPECT_EQ(tool.floorReadBack.Edit17.Text(), "7");
    ASSERT_TRUE(ClickAndWaitFor(tool.floorReadBack.Button20, "24_读取显示层序列成功"));
    ASSERT_TRUE(ClickAndWaitFor(tool.floorReadBack.Button23, "25_读取楼层高度成功"));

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
    EXPECT_EQ(tool.liveStatus.Label55.Caption(), "3.3") << "the car stands one storey of 3.3 m up";
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_TRUE(dialogs_.errors.empty());
}

} // namespace
} // namespace veltrano::testing

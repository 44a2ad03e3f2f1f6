// The floor table downloaded to the virtual sensor and read back from it.
#include "SensorFixture.h"

namespace veltrano::testing {
namespace {

using FloorConfigurationTest = SensorFixture;

TEST_F(FloorConfigurationTest, ADownloadedTableReadsBackRowByRow) {
    StartSensor();
    OpenSensorPort();

    form_.Edit63.SetText("-3");
    form_.Edit64.SetText("4");
    form_.CheckBox2.SetChecked(true);
    form_.Edit16.SetText("33");
    Click(form_.Button21);
    ASSERT_EQ(form_.Edit65.Text(), "7");

    ASSERT_TRUE(ClickAndWaitFor(form_.Button22, " 22_楼层高度配置完成！", 5s));
    EXPECT_EQ(form_.State().ReadCount, 3);

    ASSERT_TRUE(ClickAndWaitFor(form_.Button19, "23_读取设备总层数成功"));
    EXPECT_EQ(form_.Edit17.Text(), "7");
    ASSERT_TRUE(ClickAndWaitFor(form_.Button20, "24_读取显示层序列成功"));
    ASSERT_TRUE(ClickAndWaitFor(form_.Button23, "25_读取楼层高度成功"));

    ASSERT_EQ(form_.AdvStringGrid2.RowCount(), form_.AdvStringGrid1.RowCount());
    for (int row = 1; row < form_.AdvStringGrid1.RowCount(); ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(form_.AdvStringGrid2.Cell(column, row),
                      form_.AdvStringGrid1.Cell(column, row))
                << "row " << row << ", column " << column;

    // The frozen car stands at physical floor 1: display floor -2 of the new table.
    ASSERT_TRUE(ClickAndWaitFor(form_.Button7, "读取当前状态成功"));
    EXPECT_EQ(form_.Label34.Caption(), "1");
    EXPECT_EQ(form_.Label2.Caption(), "-2");
    EXPECT_EQ(form_.Label55.Caption(), "3.3") << "the car stands one storey of 3.3 m up";
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_TRUE(dialogs_.errors.empty());
}

} // namespace
} // namespace veltrano::testing

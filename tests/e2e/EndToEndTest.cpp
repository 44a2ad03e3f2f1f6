// Reading the sensor through the virtual port, and how the tool takes a misbehaving line.
#include "SensorFixture.h"

#include "shell/Re_Unit.h"

#include <QFileInfo>

namespace veltrano::testing {
namespace {

using EndToEndTest = SensorFixture;

TEST_F(EndToEndTest, VersionReadThroughTheVirtualPort) {
    StartSensor({QStringLiteral("--version"), QStringLiteral("0A1B")});
    OpenSensorPort();
    EXPECT_EQ(form.StatusBar1.Panel(1), " 串口号:ttyVS0   状态:已开启  波特率:9600");

    Click(tool.version.Button26);
    ASSERT_TRUE(WaitUntil([&] { return tool.version.Label58.Caption() != "0000"; }, 3s));
    EXPECT_EQ(tool.version.Label58.Caption(), "0A1B");
    EXPECT_EQ(form.StatusBar1.Panel(0), "28_读取版本号成功");
    EXPECT_EQ(form.Edit76.Text(), "1");
    ASSERT_EQ(form.Memo_MSG.Lines().size(), 2u);
    EXPECT_EQ(form.Memo_MSG.Lines()[0], "串口发送：01 03 00 FF 00 01 B4 3A ");
    EXPECT_EQ(form.Memo_MSG.Lines()[1].rfind("串口接收：01 03 02 0A 1B ", 0), 0u);
}

TEST_F(EndToEndTest, ConfigurationSummaryIsCountedAndLoggedOnly) {
    StartSensor();
    OpenSensorPort();

    Click(tool.version.Button13);
    ASSERT_TRUE(WaitUntil([&] { return form.State().ReceiveCount == 1; }, 3s));
    // Registers 0 to 2: 22 floors, register 1, detection mode.
    EXPECT_EQ(form.Memo_MSG.Lines().back().rfind("串口接收：01 03 06 00 16 ", 0), 0u);
    EXPECT_EQ(tool.version.Label58.Caption(), "0000");
    EXPECT_EQ(form.StatusBar1.Panel(0), " ");
}

TEST_F(EndToEndTest, SplitReplyEndsInTheReceptionError) {
    StartSensor({QStringLiteral("--fault"), QStringLiteral("split")});
    OpenSensorPort();
    std::vector<std::string> results;
    form.StatusBar1.Changed.Connect([&] { results.push_back(form.StatusBar1.Panel(0)); });

    Click(tool.version.Button26);
    ASSERT_TRUE(WaitUntil([&] { return ReceivedLines() == 2; }, 4s));
    EXPECT_NE(std::find(results.begin(), results.end(), kReceiveErrorText), results.end());
    EXPECT_EQ(tool.version.Label58.Caption(), "0000");
    EXPECT_EQ(std::count(results.begin(), results.end(), "28_读取版本号成功"), 0);
}

TEST_F(EndToEndTest, SilentSensorLeavesEverythingUnchanged) {
    StartSensor({QStringLiteral("--fault"), QStringLiteral("silent")});
    OpenSensorPort();

    Click(tool.version.Button26);
    Pump(1200ms);
    EXPECT_EQ(tool.version.Label58.Caption(), "0000");
    EXPECT_EQ(form.State().ReceiveCount, 0);
    EXPECT_EQ(form.Memo_MSG.Lines().size(), 1u);
    EXPECT_EQ(form.StatusBar1.Panel(0), "");
}

TEST_F(EndToEndTest, ExceptionReplyIsLoggedButNotCounted) {
    StartSensor({QStringLiteral("--fault"), QStringLiteral("exception")});
    OpenSensorPort();

    Click(tool.version.Button26);
    ASSERT_TRUE(WaitUntil([&] { return ReceivedLines() == 1; }, 3s));
    EXPECT_EQ(form.Memo_MSG.Lines().back().rfind("串口接收：01 83 ", 0), 0u);
    EXPECT_EQ(form.State().ReceiveCount, 0);
    EXPECT_EQ(tool.version.Label58.Caption(), "0000");
    EXPECT_EQ(form.StatusBar1.Panel(0), " ");
}

TEST_F(EndToEndTest, SensorAtAnotherRateStaysSilent) {
    StartSensor();
    form.cbb_Baud.SetText("19200");
    OpenSensorPort();

    Click(tool.version.Button26);
    Pump(800ms);
    EXPECT_EQ(form.State().ReceiveCount, 0);
    EXPECT_EQ(ReceivedLines(), 0);
}

TEST_F(EndToEndTest, SensorGoingAwayClosesThePort) {
    StartSensor();
    OpenSensorPort();

    ASSERT_TRUE(sensor_->Stop());
    ASSERT_TRUE(WaitUntil([&] { return form.btn_Com.Caption() == "打开串口"; }, 3s));
    EXPECT_FALSE(comm_.IsOpen());
    EXPECT_EQ(form.shp_Com.Brush(), kSilver);
    EXPECT_EQ(form.StatusBar1.Panel(1), " 串口号:ttyVS0  状态:关闭");
    EXPECT_FALSE(QFileInfo::exists(sensor_->PortEntry())) << "the simulator cleans up its entry";
    EXPECT_TRUE(dialogs_.errors.empty());
}

} // namespace
} // namespace veltrano::testing

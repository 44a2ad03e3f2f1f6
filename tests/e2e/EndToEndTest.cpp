// Reading the sensor through the virtual port, and how the tool takes a misbehaving line.
#include "SensorFixture.h"

#include "shell/Re_Unit.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace veltrano::testing {
namespace {

using EndToEndTest = SensorFixture;

TEST_F(EndToEndTest, VersionReadThroughTheVirtualPort) {
    StartSensor({QStringLiteral("--version"), QStringLiteral("0A1B")});
    OpenSensorPort();
    EXPECT_EQ(form.StatusBar1.Panel(1), " 串口号:ttyVS0   状态:已开启  波特率:9600");

    Click(tool.version.Button26);
    ASSERT_TRUE(WaitUntil([&] { return tool.version.Label58.Caption() != "0000"; }, kPatience));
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
    ASSERT_TRUE(WaitUntil([&] { return form.State().ReceiveCount == 1; }, kPatience));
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
    ASSERT_TRUE(WaitUntil([&] { return ReceivedLines() == 2; }, kPatience));
    EXPECT_NE(std::find(results.begin(), results.end(), kReceiveErrorText), results.end());
    EXPECT_EQ(tool.version.Label58.Caption(), "0000");
    EXPECT_EQ(std::count(results.begin(), results.end(), "28_读取版本号成功"), 0);
}

// A sensor that takes requests and never answers: the tool says so once the reply could have
// come, and not before.
TEST_F(EndToEndTest, SilentSensorIsReportedAsNoReply) {
    StartSensor({QStringLiteral("--fault"), QStringLiteral("silent")});
    OpenSensorPort();

    QElapsedTimer sent;
    sent.start();
    Click(tool.version.Button26);
    ASSERT_TRUE(WaitUntil([&] { return form.StatusBar1.Panel(0) != ""; }, 4s));
    // 15 bytes on the line at 9600 bit/s, the 300 ms silence, and a second to spare; a coarse
    // timer may fire a little early.
    EXPECT_GE(sent.elapsed(), 1250);
    EXPECT_EQ(form.StatusBar1.Panel(0), "无应答（地址01，9600）");
    EXPECT_EQ(tool.version.Label58.Caption(), "0000");
    EXPECT_EQ(form.State().ReceiveCount, 0);
    EXPECT_EQ(form.Memo_MSG.Lines().size(), 1u);
    EXPECT_TRUE(dialogs_.messages.empty());
}

// A pulled cable while polling: the requests go on once a second, and the values on screen
// stay but are drawn as stale until a status reply is decoded again. The sensor at another
// rate than the port stands for the cable.
TEST_F(EndToEndTest, PollingANoLongerAnsweringSensorMarksTheValuesStale) {
    StartSensor();
    OpenSensorPort();
    ASSERT_TRUE(ClickAndWaitFor(tool.liveStatus.Button7, "读取当前状态成功"));
    const std::string floor = tool.liveStatus.Label34.Caption();
    EXPECT_FALSE(tool.liveStatus.Label34.Stale());

    Click(form.btn_Com);
    form.cbb_Baud.SetText("19200");
    Click(form.btn_Com);
    Click(tool.liveStatus.Button1);
    ASSERT_TRUE(WaitUntil([&] { return tool.liveStatus.Label34.Stale(); }, 4s));
    EXPECT_EQ(form.StatusBar1.Panel(0), "无应答（地址01，19200）");
    EXPECT_EQ(tool.liveStatus.Label34.Caption(), floor) << "the last value stays";
    EXPECT_TRUE(tool.liveStatus.CheckBox9.Stale());
    EXPECT_TRUE(tool.liveStatus.Timer5.Enabled()) << "polling goes on";

    Click(tool.liveStatus.Button3);
    Click(form.btn_Com);
    form.cbb_Baud.SetText("9600");
    Click(form.btn_Com);
    ASSERT_TRUE(ClickAndWaitFor(tool.liveStatus.Button7, "读取当前状态成功"));
    EXPECT_FALSE(tool.liveStatus.Label34.Stale());
    EXPECT_FALSE(tool.liveStatus.CheckBox9.Stale());
}

// With the port closed nothing goes out and nothing claims it did, neither a button nor the
// polling that was left running: status panel 0 says why, and the sensor, which answers
// every request it gets, sends nothing back.
TEST_F(EndToEndTest, AClosedPortSendsNothingAndSaysSo) {
    StartSensor();
    OpenSensorPort();
    Click(tool.liveStatus.Button1);
    ASSERT_TRUE(WaitUntil([&] { return form.StatusBar1.Panel(0) == "读取当前状态成功"; }, 3s));
    Click(form.btn_Com);
    ASSERT_EQ(form.btn_Com.Caption(), "打开串口");
    const auto lines = form.Memo_MSG.Lines();
    const auto requests = form.State().ReadCount;

    for (int tick = 0; tick < 2; ++tick) {
        form.StatusBar1.SetPanel(0, "");
        EXPECT_TRUE(WaitUntil([&] { return form.StatusBar1.Panel(0) == "串口未打开"; }, 1500ms))
            << "every tick says so";
    }
    EXPECT_TRUE(tool.liveStatus.Timer5.Enabled());

    for (Button* button : {&tool.version.Button26, &tool.busAddress.Button4,
                           &tool.busAddress.Button5, &tool.busAddress.Button6}) {
        SCOPED_TRACE(button->Name());
        form.StatusBar1.SetPanel(0, "");
        Click(*button);
        EXPECT_EQ(form.StatusBar1.Panel(0), "串口未打开");
    }
    Pump(600ms);
    EXPECT_EQ(form.Memo_MSG.Lines(), lines) << "nothing sent, nothing received";
    EXPECT_EQ(form.State().ReadCount, requests);
    EXPECT_EQ(form.Edit3.Text(), "01") << "the address query did not empty it";
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_TRUE(dialogs_.errors.empty());
}

// Every second reply is withheld. The replies before and after it show that the line works:
// the sensor answers in order, so a reply to the withheld request would have come before the
// reply to the next one.
TEST_F(EndToEndTest, AnUnansweredRequestLeavesEverythingUnchanged) {
    StartSensor({QStringLiteral("--version"), QStringLiteral("0A1B"), QStringLiteral("--fault"),
                 QStringLiteral("silent"), QStringLiteral("--fault-every"), QStringLiteral("2")});
    OpenSensorPort();
    Click(tool.version.Button26);
    ASSERT_TRUE(WaitUntil([&] { return tool.version.Label58.Caption() == "0A1B"; }, kPatience));

    // What the user sees change from here on, in order.
    std::vector<std::string> seen;
    form.Memo_MSG.LineAppended.Connect([&] { seen.push_back(form.Memo_MSG.Lines().back()); });
    form.StatusBar1.Changed.Connect(
        [&] { seen.push_back("status '" + form.StatusBar1.Panel(0) + "'"); });
    form.Edit76.Changed.Connect([&] { seen.push_back("received " + form.Edit76.Text()); });
    tool.version.Label58.Changed.Connect(
        [&] { seen.push_back("version " + tool.version.Label58.Caption()); });

    Click(tool.version.Button26); // withheld
    Click(tool.version.Button13); // answered: registers 0 to 2
    ASSERT_TRUE(WaitUntil([&] { return ReceivedLines() == 2; }, kPatience));
    const std::vector<std::string> expected = {
        "串口发送：01 03 00 FF 00 01 B4 3A ",
        "串口发送：01 03 00 00 00 03 05 CB ",
        "status ' '",
        "串口接收：01 03 06 00 16 00 00 00 00 68 B6 ",
        "received 2",
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(EndToEndTest, ExceptionReplyIsLoggedButNotCounted) {
    StartSensor({QStringLiteral("--fault"), QStringLiteral("exception")});
    OpenSensorPort();

    Click(tool.version.Button26);
    ASSERT_TRUE(WaitUntil([&] { return ReceivedLines() == 1; }, kPatience));
    EXPECT_EQ(form.Memo_MSG.Lines().back().rfind("串口接收：01 83 ", 0), 0u);
    EXPECT_EQ(form.State().ReceiveCount, 0);
    EXPECT_EQ(tool.version.Label58.Caption(), "0000");
    EXPECT_EQ(form.StatusBar1.Panel(0), " ");
}

// Asked at 19200 the sensor at 9600 hears nothing; asked again at its own rate it answers
// once, so the first request got no reply, late or not.
TEST_F(EndToEndTest, SensorAtAnotherRateStaysSilent) {
    StartSensor();
    form.cbb_Baud.SetText("19200");
    OpenSensorPort();
    Click(tool.version.Button26);

    Click(form.btn_Com);
    form.cbb_Baud.SetText("9600");
    Click(form.btn_Com);
    ASSERT_EQ(form.btn_Com.Caption(), "关闭串口");
    Click(tool.version.Button26);
    ASSERT_TRUE(WaitUntil([&] { return ReceivedLines() == 1; }, kPatience));

    const std::vector<std::string> lines = form.Memo_MSG.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "串口发送：01 03 00 FF 00 01 B4 3A ");
    EXPECT_EQ(lines[1], "串口发送：01 03 00 FF 00 01 B4 3A ");
    EXPECT_EQ(lines[2].rfind("串口接收：01 03 02 01 02 ", 0), 0u);
    EXPECT_EQ(form.State().ReceiveCount, 1);
}

TEST_F(EndToEndTest, SensorGoingAwayClosesThePort) {
    StartSensor();
    OpenSensorPort();

    ASSERT_TRUE(sensor_->Stop());
    ASSERT_TRUE(WaitUntil([&] { return form.btn_Com.Caption() == "打开串口"; }, kPatience));
    EXPECT_FALSE(comm_.IsOpen());
    EXPECT_EQ(form.shp_Com.Brush(), kSilver);
    EXPECT_EQ(form.StatusBar1.Panel(1), " 串口号:ttyVS0  状态:关闭");
    EXPECT_FALSE(QFileInfo::exists(sensor_->PortEntry())) << "the simulator cleans up its entry";
    EXPECT_TRUE(dialogs_.errors.empty());
}

} // namespace
} // namespace veltrano::testing

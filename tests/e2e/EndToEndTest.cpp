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
    ASSERT_TRUE(WaitUntil([&] { return form.StatusBar1.Panel(0) != ""; }, kPatience));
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
    ASSERT_TRUE(WaitUntil([&] { return tool.liveStatus.Label34.Stale(); }, kPatience));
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
    ASSERT_TRUE(WaitForPanel0("读取当前状态成功"));
    Click(form.btn_Com);
    ASSERT_EQ(form.btn_Com.Caption(), "打开串口");
    const auto lines = form.Memo_MSG.Lines();
    const auto requests = form.State().ReadCount;

    for (int tick = 0; tick < 2; ++tick) {
        form.StatusBar1.SetPanel(0, "");
        EXPECT_TRUE(WaitForPanel0("串口未打开")) << "every tick says so";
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

    // The summary read waits for the version read to be answered or to time out: one
    // transaction at a time.
    Click(tool.version.Button26); // withheld
    Click(tool.version.Button13); // answered: registers 0 to 2
    ASSERT_TRUE(WaitUntil([&] { return ReceivedLines() == 2; }, kPatience));
    const std::vector<std::string> expected = {
        "串口发送：01 03 00 FF 00 01 B4 3A ",          "status '无应答（地址01，9600）'",
        "串口发送：01 03 00 00 00 03 05 CB ",          "status ' '",
        "串口接收：01 03 06 00 16 00 00 00 00 68 B6 ", "received 2",
    };
    EXPECT_EQ(seen, expected);
}

// The sensor refuses the request: that is its answer, said as such, and nothing is awaited
// any more, so no "无应答" follows.
TEST_F(EndToEndTest, AnExceptionReplyIsNamed) {
    StartSensor({QStringLiteral("--fault"), QStringLiteral("exception")});
    OpenSensorPort();

    Click(tool.version.Button26);
    ASSERT_TRUE(WaitUntil([&] { return ReceivedLines() == 1; }, kPatience));
    EXPECT_EQ(form.Memo_MSG.Lines().back().rfind("串口接收：01 83 04 ", 0), 0u);
    EXPECT_EQ(form.StatusBar1.Panel(0), "设备拒绝请求（功能码03，异常码04）");
    EXPECT_FALSE(form.Watch().Armed());
    EXPECT_EQ(form.State().ReceiveCount, 0);
    EXPECT_EQ(tool.version.Label58.Caption(), "0000");
}

// A sensor that answers after the deadline: the tool has said "无应答", and the late reply,
// when it comes, answers nothing. A read clicked meanwhile waits for the deadline and is not
// answered by the late reply either. A wrong value shown as a success is the worst a service
// tool can do.
TEST_F(EndToEndTest, ALateReplyIsNeverTakenForASuccess) {
    StartSensor({QStringLiteral("--fault"), QStringLiteral("slow"), QStringLiteral("--fault-ms"),
                 QStringLiteral("4000")});
    OpenSensorPort();
    std::vector<std::string> results;
    form.StatusBar1.Changed.Connect([&] { results.push_back(form.StatusBar1.Panel(0)); });

    Click(tool.floorReadBack.Button19);
    Click(tool.version.Button26); // pressed a little later: it waits for the line
    ASSERT_EQ(form.Memo_MSG.Lines().size(), 1u);
    ASSERT_TRUE(WaitUntil([&] { return ReceivedLines() == 1; }, kPatience));
    Pump(300ms); // a decode, were there one, would be done
    EXPECT_EQ(form.Memo_MSG.Lines().back().rfind("串口接收：01 03 02 00 16 ", 0), 0u);
    EXPECT_EQ(form.StatusBar1.Panel(0), "无应答（地址01，9600）");
    EXPECT_EQ(tool.floorReadBack.Edit17.Text(), "10");
    EXPECT_EQ(tool.version.Label58.Caption(), "0000");
    EXPECT_EQ(form.State().ReceiveCount, 0);
    for (const std::string& text :
         {std::string("23_读取设备总层数成功"), std::string("28_读取版本号成功")})
        EXPECT_EQ(std::count(results.begin(), results.end(), text), 0) << text;
    const auto lines = form.Memo_MSG.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "串口发送：01 03 00 FF 00 01 B4 3A ") << "the waiting read went out";
    EXPECT_FALSE(form.Watch().Armed()) << "and timed out in its turn";
}

// Typing an address while polling ("05" passes through "0"), or the address query emptying
// it, is no reason for a box from the timer: the ticks say it in status panel 0, polling goes
// on, and reads again once the address is valid.
TEST_F(EndToEndTest, PollingWithAnAddressBeingTypedOpensNoBox) {
    StartSensor();
    OpenSensorPort();
    Click(tool.liveStatus.Button1);
    ASSERT_TRUE(WaitForPanel0("读取当前状态成功"));

    form.Edit3.SetText("0");
    ASSERT_TRUE(WaitForPanel0("设备ID应为01到F7的十六进制数"));
    form.Edit3.SetText("01");
    ASSERT_TRUE(WaitForPanel0("读取当前状态成功"));

    Click(tool.busAddress.Button4); // empties the address until the sensor answers
    ASSERT_TRUE(WaitUntil([&] { return form.Edit3.Text() == "01"; }, kPatience));
    form.StatusBar1.SetPanel(0, "");
    ASSERT_TRUE(WaitForPanel0("读取当前状态成功"));
    EXPECT_TRUE(tool.liveStatus.Timer5.Enabled());
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_FALSE(tool.liveStatus.Label2.Stale());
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

// The sensor unplugged while polling: the port is given up, status panel 0 says so by name,
// the values are drawn stale, and no box interrupts the user.
TEST_F(EndToEndTest, SensorGoingAwayClosesThePortAndSaysSo) {
    StartSensor();
    OpenSensorPort();
    Click(tool.liveStatus.Button1);
    ASSERT_TRUE(WaitForPanel0("读取当前状态成功"));

    ASSERT_TRUE(sensor_->Stop());
    ASSERT_TRUE(WaitUntil([&] { return form.btn_Com.Caption() == "打开串口"; }, kPatience));
    EXPECT_FALSE(comm_.IsOpen());
    EXPECT_EQ(form.shp_Com.Brush(), kSilver);
    EXPECT_EQ(form.StatusBar1.Panel(1), " 串口号:ttyVS0  状态:关闭");
    EXPECT_EQ(form.StatusBar1.Panel(0), "串口已断开（ttyVS0）");
    EXPECT_TRUE(tool.liveStatus.Label2.Stale());
    EXPECT_FALSE(form.Watch().Armed());
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_FALSE(QFileInfo::exists(sensor_->PortEntry())) << "the simulator cleans up its entry";
    EXPECT_TRUE(dialogs_.errors.empty());
}

} // namespace
} // namespace veltrano::testing

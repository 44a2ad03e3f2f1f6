// Live status and working parameters against the virtual sensor: what the tool writes really
// changes the sensor, and what it reads back is what the sensor holds.
#include "SensorFixture.h"

#include "shell/TrafficLog.h"

#include <QElapsedTimer>

namespace veltrano::testing {
namespace {

using DeviceSettingsTest = SensorFixture;

// Between a write and its read the box is put on a different value, so only the sensor's answer
// can bring the written one back. Without that step a read that changed nothing would pass.
TEST_F(DeviceSettingsTest, ModesAreWrittenAndReadBack) {
    StartSensor();
    OpenSensorPort();

    tool.workingParameters.cbb_moshi.SetItemIndex(1);
    ASSERT_TRUE(ClickAndWaitFor(tool.workingParameters.Button2, "检测模式配置成功"));
    tool.workingParameters.cbb_moshi.SetItemIndex(0);
    ASSERT_TRUE(ClickAndWaitFor(tool.workingParameters.Button16, "读取检测模式成功"));
    EXPECT_EQ(tool.workingParameters.cbb_moshi.ItemIndex(), 1);

    // The frozen car passes physical floor 1, whose display floor in the factory table is -1;
    // the factory display mode, 1, reports the display floor.
    ASSERT_TRUE(ClickAndWaitFor(tool.liveStatus.Button7, "读取当前状态成功"));
    EXPECT_EQ(tool.workingParameters.ComboBox3.ItemIndex(), 1);
    EXPECT_EQ(tool.liveStatus.Label2.Caption(), "-1");
    EXPECT_EQ(tool.liveStatus.Label34.Caption(), "1");

    tool.workingParameters.ComboBox3.SetItemIndex(0);
    ASSERT_TRUE(ClickAndWaitFor(tool.workingParameters.Button11, "楼层显示模式配置成功"));
    tool.workingParameters.ComboBox3.SetItemIndex(1);
    ASSERT_TRUE(ClickAndWaitFor(tool.workingParameters.Button17, "读取楼层显示模式成功"));
    EXPECT_EQ(tool.workingParameters.ComboBox3.ItemIndex(), 0);

    // In mode 0 the sensor reports the physical floor as the current floor.
    tool.workingParameters.ComboBox3.SetItemIndex(1);
    ASSERT_TRUE(ClickAndWaitFor(tool.liveStatus.Button7, "读取当前状态成功"));
    // SetItemIndex called from code does not count as a user's choice, so the status reply
    // replaces the 1 on screen with the sensor's 0.
    EXPECT_EQ(tool.workingParameters.ComboBox3.ItemIndex(), 0);
    EXPECT_EQ(tool.liveStatus.Label2.Caption(), "1");
    EXPECT_EQ(tool.liveStatus.Label34.Caption(), "1");
    EXPECT_TRUE(dialogs_.errors.empty());
}

// A display mode chosen while polling runs is not undone by the next status reply, and "设置"
// sends the choice: the sensor reports it from then on.
TEST_F(DeviceSettingsTest, ADisplayModeChosenWhilePollingReachesTheSensor) {
    StartSensor();
    OpenSensorPort();
    auto& mode = tool.workingParameters.ComboBox3;
    int decoded = 0;
    // The same success text returns with each poll, so replies are counted as they come in; the
    // panel's text alone could not tell the third reply from the first.
    form.StatusBar1.Changed.Connect([&] {
        if (form.StatusBar1.Panel(0) == "读取当前状态成功")
            ++decoded;
    });

    Click(tool.liveStatus.Button1);
    ASSERT_TRUE(WaitUntil([&] { return decoded == 1; }, kPatience));
    ASSERT_EQ(mode.ItemIndex(), 1) << "the factory mode: display floors";
    // This must be the user's form of the call: an index set with SetItemIndex would be
    // overwritten by the next status reply.
    mode.UserSetItemIndex(0);
    ASSERT_TRUE(WaitUntil([&] { return decoded == 3; }, kPatience));
    EXPECT_EQ(mode.ItemIndex(), 0) << "two status replies later, still the user's choice";

    ASSERT_TRUE(ClickAndWaitFor(tool.workingParameters.Button11, "楼层显示模式配置成功"));
    // The write leaves the polling timer off, which is why Button1 is clicked again below to
    // obtain the fourth reply.
    EXPECT_FALSE(tool.liveStatus.Timer5.Enabled());
    // Puts the box out of step with the sensor. The written choice is no longer held against
    // replies, so the 0 expected below has to come from the sensor.
    mode.SetItemIndex(1);
    Click(tool.liveStatus.Button1);
    ASSERT_TRUE(WaitUntil([&] { return decoded == 4; }, kPatience));
    EXPECT_EQ(mode.ItemIndex(), 0) << "the sensor reports the mode that was chosen";
    // In mode 0 the current floor is the physical floor number.
    EXPECT_EQ(tool.liveStatus.Label2.Caption(), tool.liveStatus.Label34.Caption());
    Click(tool.liveStatus.Button3);
}

TEST_F(DeviceSettingsTest, ThresholdsAndEnablesAreWrittenAndReadBack) {
    StartSensor();
    OpenSensorPort();

    tool.workingParameters.Edit11.SetText("-5");
    // A register holds 16 bits, so 70000 comes back as 70000 - 65536 = 4464. The -5 above travels
    // as 65531 (FFFB) and is read back as a signed number.
    tool.workingParameters.Edit18.SetText("70000");
    ASSERT_TRUE(ClickAndWaitFor(tool.workingParameters.Button10, " 29_设置卡层异常判定值完成！"));
    tool.workingParameters.Edit11.SetText("0");
    tool.workingParameters.Edit18.SetText("0");
    ASSERT_TRUE(ClickAndWaitFor(tool.workingParameters.Button15, "30_读取卡层异常判定值成功"));
    EXPECT_EQ(tool.workingParameters.Edit11.Text(), "-5");
    EXPECT_EQ(tool.workingParameters.Edit18.Text(), "4464");

    tool.workingParameters.CheckBox3.SetChecked(false);
    tool.workingParameters.CheckBox4.SetChecked(true);
    tool.workingParameters.CheckBox5.SetChecked(false);
    ASSERT_TRUE(ClickAndWaitFor(tool.workingParameters.Button24,
                                " 26_设置开关门、卡层、极限使能配置完成！"));
    // Inverts all three boxes to true, false, true, so the read has to correct each of them.
    for (CheckBox* box : {&tool.workingParameters.CheckBox3, &tool.workingParameters.CheckBox4,
                          &tool.workingParameters.CheckBox5})
        box->SetChecked(!box->Checked());
    ASSERT_TRUE(ClickAndWaitFor(tool.workingParameters.Button25, "读取开关门、卡层、极限使能成功"));
    EXPECT_FALSE(tool.workingParameters.CheckBox3.Checked());
    EXPECT_TRUE(tool.workingParameters.CheckBox4.Checked());
    EXPECT_FALSE(tool.workingParameters.CheckBox5.Checked());
    // Two writes and two reads: the reply to a write is counted as well as the reply to a read.
    EXPECT_EQ(form.State().ReceiveCount, 4);
}

TEST_F(DeviceSettingsTest, AStatusReplyCutByAPauseChangesNothing) {
    StartSensor({QStringLiteral("--fault"), QStringLiteral("split")});
    OpenSensorPort();
    std::vector<std::string> results;
    // Keeps each text the panel shows, because a later one may replace the error before the wait
    // below ends.
    form.StatusBar1.Changed.Connect([&] { results.push_back(form.StatusBar1.Panel(0)); });

    Click(tool.liveStatus.Button7);
    // The pause makes the tool log the one reply as two received lines, so both pieces have
    // arrived before anything is checked.
    ASSERT_TRUE(WaitUntil([&] { return ReceivedLines() == 2; }, kPatience));
    EXPECT_NE(std::find(results.begin(), results.end(), " 接收数据出错，请重新配置！"),
              results.end());
    EXPECT_EQ(std::count(results.begin(), results.end(), "读取当前状态成功"), 0);
    // The lamp and captions still show what they held before any status was decoded; a decoded
    // reply would have replaced the 88 with a floor.
    EXPECT_EQ(tool.liveStatus.Shape2.Brush(), kSilver);
    EXPECT_EQ(tool.liveStatus.Label6.Caption(), "停止");
    EXPECT_EQ(tool.liveStatus.Label34.Caption(), "88");
}

TEST_F(DeviceSettingsTest, PollingReadsTheLivingCarOnceASecond) {
    StartSensor({}, /*living=*/true);
    OpenSensorPort();
    int decoded = 0;
    std::vector<Color> lamp;
    form.StatusBar1.Changed.Connect([&] {
        if (form.StatusBar1.Panel(0) == "读取当前状态成功")
            ++decoded;
    });
    tool.liveStatus.Shape2.Changed.Connect([&] { lamp.push_back(tool.liveStatus.Shape2.Brush()); });

    QElapsedTimer polling;
    polling.start();
    Click(tool.liveStatus.Button1);
    ASSERT_TRUE(WaitUntil([&] { return decoded >= 5; }, 30s));
    Click(tool.liveStatus.Button3);
    const qint64 pollingMs = polling.elapsed();

    // Address 01, function 03, 001C (28) registers from register 0003, then the CRC. Only log
    // lines equal to this whole request are counted.
    const std::string request = FormatLogLine(kSentPrefix, Bytes("01 03 00 03 00 1C B4 03"));
    const auto Sent = [&] {
        const std::vector<std::string> lines = form.Memo_MSG.Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), request));
    };
    // Counted after polling was stopped. The last request may still be waiting for its reply, so
    // the received lines are given time to catch up.
    const int sent = Sent();
    ASSERT_TRUE(WaitUntil([&] { return ReceivedLines() == sent; }, kPatience))
        << "one reply a request";
    EXPECT_EQ(Sent(), sent) << "polling has stopped";
    // The timer may fire a little early (5 %) and a loaded machine makes it late: a second
    // apart, with room for both.
    EXPECT_LE(sent, pollingMs / 950) << "faster than once a second over " << pollingMs << " ms";
    // The divisions drop the remainder: over 5200 ms at most 5 and at least 2 requests pass. The
    // upper bound also relies on the first request going out a full interval after the click.
    EXPECT_GE(sent, pollingMs / 2000)
        << "far slower than once a second over " << pollingMs << " ms";
    // The form's own counters and the decodes must match the logged requests, so a reply lost or
    // handled twice would show.
    EXPECT_EQ(form.State().ReadCount, sent);
    EXPECT_EQ(decoded, sent) << "every reply decoded";
    EXPECT_EQ(form.State().ReceiveCount, sent);
    ASSERT_EQ(static_cast<int>(lamp.size()), sent);
    // The lamp starts silver and flips with each decoded reply, so even positions are lime and odd
    // ones silver.
    for (std::size_t i = 0; i < lamp.size(); ++i)
        EXPECT_EQ(lamp[i], i % 2 == 0 ? kLime : kSilver) << "reply " << i;
}

} // namespace
} // namespace veltrano::testing

// The sensor's address and line rate: queried, changed, and found again by the scan.
#include "SensorFixture.h"

#include "support/posix/PtyPair.h"

#include <QDir>
#include <QFile>

namespace veltrano::testing {
namespace {

class BusSettingsTest : public SensorFixture {
protected:
    bool WaitForReceivedLines(int count) {
        return WaitUntil([&] { return ReceivedLines() >= count; }, kPatience);
    }

    // Where no answer is expected, two seconds without one are taken as none: the sensor
    // answers within milliseconds.
    bool ReadVersion(std::chrono::milliseconds limit = kPatience) {
        tool.version.Label58.SetCaption("0000");
        return ClickAndWaitFor(tool.version.Button26, "28_读取版本号成功", limit);
    }
};

TEST_F(BusSettingsTest, TheAddressIsQueriedAndChanged) {
    StartSensor({QStringLiteral("--address"), QStringLiteral("7")});
    OpenSensorPort();

    Click(tool.busAddress.Button4);
    ASSERT_TRUE(WaitUntil([&] { return !form.Edit3.Text().empty(); }, kPatience));
    EXPECT_EQ(form.Edit3.Text(), "07");
    EXPECT_EQ(tool.busAddress.Edit4.Text(), "07");
    EXPECT_EQ(tool.busAddress.Edit9.Text(), "07");
    ASSERT_TRUE(ReadVersion());
    EXPECT_EQ(tool.version.Label58.Caption(), "0102");

    // An address no request could reach afterwards is refused, and the sensor keeps its own.
    tool.busAddress.Edit6.SetText("F8");
    const auto lines = form.Memo_MSG.Lines().size();
    Click(tool.busAddress.Button5);
    EXPECT_EQ(form.Memo_MSG.Lines().size(), lines) << "nothing went out";
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, "新ID应为01到F7的十六进制数");
    ASSERT_TRUE(ReadVersion());

    // Acknowledged at the old address, then the sensor answers at the new one only, typed in
    // lower case as well.
    tool.busAddress.Edit6.SetText("0a");
    const int before = ReceivedLines();
    Click(tool.busAddress.Button5);
    ASSERT_TRUE(WaitForReceivedLines(before + 1));
    EXPECT_EQ(form.Memo_MSG.Lines().back().rfind("串口接收：07 06 00 10 00 0A ", 0), 0u);
    ASSERT_FALSE(ReadVersion(2s)) << "nobody answers at 07 any more";
    EXPECT_EQ(form.StatusBar1.Panel(0), "无应答（地址07，9600）");

    form.Edit3.SetText("0a");
    ASSERT_TRUE(ReadVersion());
    EXPECT_EQ(form.Edit3.Text(), "0A");
    EXPECT_EQ(tool.version.Label58.Caption(), "0102");
}

// What goes out for what the user typed into "设备ID": a frame to one device, or nothing at
// all. The sensor at address 01 answers every frame addressed to it, so a refused address
// leaves the log empty: nothing went out.
TEST_F(BusSettingsTest, OnlyAnAddressOfOneDeviceGoesOut) {
    StartSensor();
    OpenSensorPort();
    struct Case {
        const char* typed;
        const char* sentLine; // nullptr: refused, nothing goes out
        const char* shownAs;
    };
    const Case cases[] = {
        {"1", "串口发送：01 03 00 FF 00 01 B4 3A ", "01"},
        {"01", "串口发送：01 03 00 FF 00 01 B4 3A ", "01"},
        {"", nullptr, ""},
        {"0", nullptr, "0"},
        {"001", nullptr, "001"},
        {"F8", nullptr, "F8"},
        {"1 0 1", nullptr, "1 0 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "'");
        form.Memo_MSG.Clear();
        dialogs_.messages.clear();
        form.Edit3.SetText(c.typed);
        if (c.sentLine != nullptr) {
            EXPECT_TRUE(ReadVersion());
            EXPECT_EQ(form.Edit3.Text(), c.shownAs);
            EXPECT_EQ(tool.version.Label58.Caption(), "0102");
            ASSERT_FALSE(form.Memo_MSG.Lines().empty());
            EXPECT_EQ(form.Memo_MSG.Lines().front(), c.sentLine);
            EXPECT_TRUE(dialogs_.messages.empty());
        } else {
            Click(tool.version.Button26);
            Pump(600ms);
            EXPECT_EQ(form.Edit3.Text(), c.shownAs);
            EXPECT_TRUE(form.Memo_MSG.Lines().empty()) << "nothing sent, nothing answered";
            ASSERT_EQ(dialogs_.messages.size(), 1u);
            EXPECT_EQ(dialogs_.messages[0].text, "设备ID应为01到F7的十六进制数");
            EXPECT_EQ(dialogs_.messages[0].caption, "提示");
        }
    }
}

TEST_F(BusSettingsTest, ANewRateIsFoundByTheScan) {
    StartSensor();
    OpenSensorPort();

    tool.busAddress.ComboBox1.SetText("19200");
    const int before = ReceivedLines();
    Click(tool.busAddress.Button6);
    ASSERT_TRUE(WaitForReceivedLines(before + 1));
    ASSERT_FALSE(ReadVersion(2s)) << "the sensor has left 9600";
    EXPECT_EQ(form.StatusBar1.Panel(0), "无应答（地址01，9600）");

    Click(form.btn_Com);
    ASSERT_EQ(form.btn_Com.Caption(), "打开串口");
    Click(tool.baudScan.Button12);
    ASSERT_TRUE(WaitUntil([&] { return form.Shape_baut.Brush() != kLime; }, 20s));
    EXPECT_EQ(form.StatusBar1.Panel(1), "波特率 = (19200)，查询成功！");
    EXPECT_EQ(form.cbb_Baud.Text(), "19200");
    EXPECT_EQ(form.btn_Com.Caption(), "关闭串口");
    EXPECT_EQ(form.shp_Com.Brush(), kGreen);

    ASSERT_TRUE(ReadVersion());
    EXPECT_EQ(tool.version.Label58.Caption(), "0102");
    EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(BusSettingsTest, AScanAgainstNoSensorFailsAfterEightRates) {
    PtyPair nobody;
    ASSERT_TRUE(QDir().mkpath(runtime_.PortsDir()));
    ASSERT_TRUE(QFile::link(QString::fromStdString(nobody.SlavePath()),
                            runtime_.PortsDir() + QStringLiteral("/ttyNone")));
    form.RunEvent([this] { form.FormCreate(); });
    form.cbb_Com.SetText("ttyNone");
    ASSERT_EQ(form.cbb_Com.ItemIndex(), 0);

    Click(tool.baudScan.Button12);
    // Eight rates a second apart: not over before seven seconds, and over in time.
    EXPECT_FALSE(WaitUntil([&] { return form.Shape_baut.Brush() != kLime; }, 7s));
    ASSERT_TRUE(WaitUntil([&] { return form.Shape_baut.Brush() != kLime; }, 20s));
    EXPECT_EQ(form.StatusBar1.Panel(1), "查询波特率失败，请查看硬件连接！");
    EXPECT_FALSE(comm_.IsOpen());
    EXPECT_EQ(form.btn_Com.Caption(), "打开串口");
    EXPECT_EQ(form.cbb_Baud.Text(), "115200");
    EXPECT_EQ(nobody.ReadAvailable().size(), 8u * 8u) << "eight probes of eight bytes";
    EXPECT_TRUE(dialogs_.errors.empty());
}

} // namespace
} // namespace veltrano::testing

// The sensor's address and line rate: queried, changed, and found again by the scan.
#include "SensorFixture.h"

#include "support/posix/PtyPair.h"

#include <QDir>
#include <QFile>

namespace veltrano::testing {
namespace {

class BusSettingsTest : public SensorFixture {
protected:
    bool WaitForReceivedLines(int count, std::chrono::milliseconds limit = 3s) {
        return WaitUntil([&] { return ReceivedLines() >= count; }, limit);
    }

    bool ReadVersion() {
        form_.Label58.SetCaption("0000");
        return ClickAndWaitFor(form_.Button26, "28_读取版本号成功");
    }
};

TEST_F(BusSettingsTest, TheAddressIsQueriedAndChanged) {
    StartSensor({QStringLiteral("--address"), QStringLiteral("7")});
    OpenSensorPort();

    Click(form_.Button4);
    ASSERT_TRUE(WaitUntil([&] { return !form_.Edit3.Text().empty(); }, 3s));
    EXPECT_EQ(form_.Edit3.Text(), "07");
    EXPECT_EQ(form_.Edit4.Text(), "07");
    EXPECT_EQ(form_.Edit9.Text(), "07");
    ASSERT_TRUE(ReadVersion());
    EXPECT_EQ(form_.Label58.Caption(), "0102");

    // Acknowledged at the old address, then the sensor answers at the new one only.
    form_.Edit6.SetText("5");
    const int before = ReceivedLines();
    Click(form_.Button5);
    ASSERT_TRUE(WaitForReceivedLines(before + 1));
    EXPECT_EQ(form_.Memo_MSG.Lines().back().rfind("串口接收：07 06 00 10 00 05 ", 0), 0u);
    ASSERT_FALSE(ReadVersion()) << "nobody answers at 07 any more";

    form_.Edit3.SetText("05");
    ASSERT_TRUE(ReadVersion());
    EXPECT_EQ(form_.Label58.Caption(), "0102");
}

TEST_F(BusSettingsTest, ANewRateIsFoundByTheScan) {
    StartSensor();
    OpenSensorPort();

    form_.ComboBox1.SetText("19200");
    const int before = ReceivedLines();
    Click(form_.Button6);
    ASSERT_TRUE(WaitForReceivedLines(before + 1));
    ASSERT_FALSE(ReadVersion()) << "the sensor has left 9600";

    Click(form_.btn_Com);
    ASSERT_EQ(form_.btn_Com.Caption(), "打开串口");
    Click(form_.Button12);
    ASSERT_TRUE(WaitUntil([&] { return form_.Shape_baut.Brush() != kLime; }, 8s));
    EXPECT_EQ(form_.StatusBar1.Panel(1), "波特率 = (19200)，查询成功！");
    EXPECT_EQ(form_.cbb_Baud.Text(), "19200");
    EXPECT_EQ(form_.btn_Com.Caption(), "关闭串口");
    EXPECT_EQ(form_.shp_Com.Brush(), kGreen);

    ASSERT_TRUE(ReadVersion());
    EXPECT_EQ(form_.Label58.Caption(), "0102");
    EXPECT_TRUE(dialogs_.errors.empty());
}

TEST_F(BusSettingsTest, AScanAgainstNoSensorFailsAfterEightRates) {
    PtyPair nobody;
    ASSERT_TRUE(QDir().mkpath(runtime_.PortsDir()));
    ASSERT_TRUE(QFile::link(QString::fromStdString(nobody.SlavePath()),
                            runtime_.PortsDir() + QStringLiteral("/ttyNone")));
    form_.RunEvent([this] { form_.FormCreate(); });
    form_.cbb_Com.SetText("ttyNone");
    ASSERT_EQ(form_.cbb_Com.ItemIndex(), 0);

    Click(form_.Button12);
    EXPECT_FALSE(WaitUntil([&] { return form_.Shape_baut.Brush() != kLime; }, 7s));
    ASSERT_TRUE(WaitUntil([&] { return form_.Shape_baut.Brush() != kLime; }, 3s));
    EXPECT_EQ(form_.StatusBar1.Panel(1), "查询波特率失败，请查看硬件连接！");
    EXPECT_FALSE(comm_.IsOpen());
    EXPECT_EQ(form_.btn_Com.Caption(), "打开串口");
    EXPECT_EQ(form_.cbb_Baud.Text(), "115200");
    EXPECT_EQ(nobody.ReadAvailable().size(), 8u * 8u) << "eight probes of eight bytes";
    EXPECT_TRUE(dialogs_.errors.empty());
}

} // namespace
} // namespace veltrano::testing

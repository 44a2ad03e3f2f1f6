// The sensor's address and line rate: queried, changed, and found again by the scan.
#include "SensorFixture.h"

#include "support/posix/PtyPair.h"

#include <QDir>
#include <QFile>

namespace veltrano::testing {
namespace {

class BusSettingsTest : public SensorFixture {
protected:
    // The sensor keeps a trace of every frame it reads, to tell what really went out.
    void StartTracedSensor(QStringList options = {}) {
        trace_ = runtime_.Path() + QStringLiteral("/sensor-trace.txt");
        StartSensor(std::move(options), /*living=*/false, trace_);
    }
    // Every byte the sensor has read so far, in order.
    TMybuf ReadBySensor() const {
        TMybuf bytes;
        for (const TMybuf& read : SensorTraced(trace_, QStringLiteral("rx")))
            bytes.insert(bytes.end(), read.begin(), read.end());
        return bytes;
    }
    // Runs `refused`, then a version read that the sensor answers: the sensor reads requests in
    // order, so what it read in between is all that `refused` sent.
    TMybuf SentBy(const std::function<void()>& refused) {
        const std::size_t before = ReadBySensor().size();
        refused();
        EXPECT_TRUE(ReadVersion());
        const TMybuf read = ReadBySensor();
        TMybuf sent(read.begin() + static_cast<std::ptrdiff_t>(before), read.end());
        const TMybuf version = LastSentFrame();
        if (sent.size() >= version.size() &&
            std::equal(version.begin(), version.end(), sent.end() - version.size()))
            sent.resize(sent.size() - version.size());
        return sent;
    }

    TMybuf LastSentFrame() const {
        const FrameLog& log = form.Memo_MSG.Log();
        for (std::size_t line = log.Size(); line > 0; --line)
            if (log.Direction(line - 1) == Traffic::Sent)
                return log.Bytes(line - 1);
        return {};
    }

    bool WaitForReceivedLines(int count) {
        return WaitUntil([&] { return ReceivedLines() >= count; }, kPatience);
    }

    bool ReadVersion() {
        tool.version.Label58.SetCaption("0000");
        return ClickAndWaitFor(tool.version.Button26, "28_读取版本号成功");
    }
    // A version read that nobody answers: the tool says so once the reply could have come.
    bool ReadVersionUnanswered(const std::string& noReplyText) {
        return ClickAndWaitFor(tool.version.Button26, noReplyText);
    }

    QString trace_;
};

TEST_F(BusSettingsTest, TheAddressIsQueriedAndChanged) {
    StartTracedSensor({QStringLiteral("--address"), QStringLiteral("7")});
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
    EXPECT_EQ(SentBy([&] { Click(tool.busAddress.Button5); }), TMybuf{}) << "nothing went out";
    EXPECT_EQ(form.Memo_MSG.Lines().size(), lines + 2) << "only the version read and its reply";
    ASSERT_EQ(dialogs_.messages.size(), 1u);
    EXPECT_EQ(dialogs_.messages[0].text, "新ID应为01到F7的十六进制数");

    // Acknowledged at the old address, then the sensor answers at the new one only, typed in
    // lower case as well.
    tool.busAddress.Edit6.SetText("0a");
    const int before = ReceivedLines();
    Click(tool.busAddress.Button5);
    ASSERT_TRUE(WaitForReceivedLines(before + 1));
    EXPECT_EQ(form.Memo_MSG.Lines().back().rfind("串口接收：07 06 00 10 00 0A ", 0), 0u);
    ASSERT_TRUE(ReadVersionUnanswered("无应答（地址07，9600）")) << "nobody answers at 07 any more";

    form.Edit3.SetText("0a");
    ASSERT_TRUE(ReadVersion());
    EXPECT_EQ(form.Edit3.Text(), "0A");
    EXPECT_EQ(tool.version.Label58.Caption(), "0102");
}

// What goes out for what the user typed into "设备ID": a frame to one device, or nothing at
// all, as the sensor's own trace shows.
TEST_F(BusSettingsTest, OnlyAnAddressOfOneDeviceGoesOut) {
    StartTracedSensor();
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
            const TMybuf sent = SentBy([&] {
                Click(tool.version.Button26);
                EXPECT_EQ(form.Edit3.Text(), c.shownAs);
                EXPECT_TRUE(form.Memo_MSG.Lines().empty()) << "nothing logged as sent";
                form.Edit3.SetText("01");
            });
            EXPECT_EQ(sent, TMybuf{}) << "nothing reached the sensor";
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
    ASSERT_TRUE(ReadVersionUnanswered("无应答（地址01，9600）")) << "the sensor has left 9600";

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

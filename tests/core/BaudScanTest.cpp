/*
 * Drives the form's baud rate scan against a fake serial port, with timer ticks fired by hand.
 * Starting the scan opens the port at 1200 and sends the first probe; each tick moves to the next
 * rate and probes again until a reply carries the code of the current rate or the rates run out.
 * The tests follow it through the port's open flag, rate and written frames, and through the lamp,
 * the status panel and the caption of the port button, which also decides what a click on that
 * button does.
 */
#include "support/FormFixture.h"

namespace veltrano::testing {
namespace {

// Reads one register, 0x0011, at address 0; the last two bytes are the CRC. The answer carries the
// sensor's rate code.
constexpr const char* kProbe = "00 03 00 11 00 01 D5 DE";

// The scan on the model's clock: each Tick() is one second of Timer_baut.
class BaudScanTest : public FormFixture {
protected:
    // The port list and the closed state are in place before FormCreate runs, so the form starts
    // with ttyUSB0 as its one port.
    BaudScanTest() {
        comm.open = false;
        ports.ports = std::vector<std::string>{"ttyUSB0"};
        form.FormCreate();
    }

    void Start() { UserClick(tool.baudScan.Button12); }
    void Tick() {
        form.RunEvent([&] { tool.baudScan.Timer_baut.Tick(); });
    }
    // The sensor's answer to the probe: its rate code.
    void Answer(std::uint8_t code) { comm.Receive(Sealed({0x00, 0x03, 0x02, 0x00, code})); }

    bool Scanning() const { return form.Shape_baut.Brush() == kLime; }
    std::string Panel1() const { return form.StatusBar1.Panel(1); }
};

TEST_F(BaudScanTest, FindsASensorAt9600AtTheFourthProbe) {
    Start();
    EXPECT_TRUE(Scanning());
    EXPECT_TRUE(tool.baudScan.Timer_baut.Enabled());
    EXPECT_EQ(tool.baudScan.Timer_baut.Interval(), 1000);
    const int rates[] = {1200, 2400, 4800, 9600};
    for (int probe = 0; probe < 4; ++probe) {
        SCOPED_TRACE(rates[probe]);
        // Starting the scan has already sent the probe at 1200, so 9600 is reached after three
        // ticks.
        if (probe > 0)
            Tick();
        EXPECT_TRUE(comm.open);
        EXPECT_EQ(comm.portName, "ttyUSB0");
        EXPECT_EQ(comm.baudRate, rates[probe]);
        EXPECT_EQ(form.cbb_Baud.Text(), std::to_string(rates[probe]));
        EXPECT_EQ(form.shp_Com.Brush(), kGreen);
        ASSERT_EQ(comm.written.size(), static_cast<std::size_t>(probe + 1));
        EXPECT_EQ(comm.written.back(), Bytes(kProbe));
    }
    Answer(3);

    EXPECT_FALSE(Scanning());
    EXPECT_EQ(Panel1(), "波特率 = (9600)，查询成功！");
    EXPECT_EQ(form.cbb_Baud.Text(), "9600");
    EXPECT_EQ(form.btn_Com.Caption(), "关闭串口");
    EXPECT_TRUE(comm.open);
    EXPECT_EQ(comm.baudRate, 9600);
    // Probes are neither logged nor counted; their replies are logged like every chunk.
    ASSERT_EQ(form.Memo_MSG.Lines().size(), 1u);
    // Compares only the start of the line, as the CRC bytes follow in the log.
    EXPECT_EQ(LastLogLine().rfind("串口接收：00 03 02 00 03 ", 0), 0u);
    EXPECT_EQ(form.State().ReadCount, 0);

    Tick();
    EXPECT_EQ(comm.written.size(), 4u) << "ticks after the find do nothing";
    EXPECT_EQ(comm.baudRate, 9600);
}

TEST_F(BaudScanTest, OnlyTheCodeOfTheRateTriedCounts) {
    Start();
    Answer(0); // at 1200, the first rate
    EXPECT_FALSE(Scanning());
    EXPECT_EQ(Panel1(), "波特率 = (1200)，查询成功！");

    // A new scan begins again at 1200, so three ticks bring it to 9600, which is code 3.
    Start();
    Tick();
    Tick();
    Tick();
    Answer(4); // a sensor at 9600 that reports the code of 19200
    EXPECT_TRUE(Scanning());
    Tick();
    EXPECT_EQ(comm.baudRate, 19200);

    // The scan is at 19200 by now and expects code 4, so a late but truthful 3 does not end it.
    Answer(3); // the reply to the probe at 9600, arriving after the next tick
    EXPECT_TRUE(Scanning()) << "compared with the next index";
}

TEST_F(BaudScanTest, EightRatesWithoutAnAnswerFailWithThePortClosed) {
    form.btn_Com.SetCaption("关闭串口"); // the scan began on an open port
    Start();
    // Seven ticks after the start make eight probes, the last at 115200. That rate also gets its
    // full second, so failure is reported only at the eighth tick.
    for (int tick = 1; tick <= 7; ++tick)
        Tick();
    EXPECT_TRUE(Scanning());
    EXPECT_EQ(comm.baudRate, 115200);
    EXPECT_EQ(comm.written.size(), 8u);
    EXPECT_EQ(Panel1(), "");

    Tick();
    EXPECT_FALSE(Scanning());
    EXPECT_FALSE(comm.open);
    EXPECT_EQ(form.shp_Com.Brush(), kSilver);
    EXPECT_EQ(Panel1(), "查询波特率失败，请查看硬件连接！");
    EXPECT_FALSE(tool.baudScan.Timer_baut.Enabled());
    EXPECT_EQ(form.cbb_Baud.Text(), "115200");
    EXPECT_EQ(form.btn_Com.Caption(), "打开串口") << "the port is closed";
    // The failure shows in the status panel alone, without an error dialog.
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(BaudScanTest, ClosingThePortEndsTheScanWithoutAText) {
    Start();
    Tick();
    // The successful scan leaves the caption at "关闭串口", so the click during the second scan closes
    // the port. With "打开串口" it would try to open it, as in the next test.
    Answer(1); // found at 2400: "关闭串口"
    ASSERT_EQ(form.btn_Com.Caption(), "关闭串口");
    Start();
    UserClick(form.btn_Com);
    EXPECT_FALSE(Scanning());
    EXPECT_FALSE(comm.open);
    EXPECT_EQ(Panel1(), " 串口号:ttyUSB0  状态:关闭");
    // Counted after the close, so the second scan's own first probe is included and only a probe
    // from the later tick would show.
    const auto written = comm.written.size();
    Tick();
    EXPECT_EQ(comm.written.size(), written);
}

TEST_F(BaudScanTest, TheToggleCannotOpenThePortTheScanHolds) {
    Start();
    EXPECT_EQ(form.btn_Com.Caption(), "打开串口");
    UserClick(form.btn_Com);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "未发现可用串口或被占用");
    EXPECT_TRUE(Scanning());
    EXPECT_TRUE(comm.open);
}

TEST_F(BaudScanTest, APortThatCannotBeOpenedLeavesTheLampSilver) {
    // Makes the fake port refuse one open. At the start this ends the scan before a probe is sent;
    // at a later tick it costs only that rate.
    comm.failNextOpen = true;
    Start();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0], "Error opening serial port");
    EXPECT_FALSE(Scanning());
    EXPECT_FALSE(tool.baudScan.Timer_baut.Enabled());
    EXPECT_TRUE(comm.written.empty());

    // A later address-query reply is the query's again, not a probe's.
    comm.open = true;
    UserClick(tool.busAddress.Button4);
    // This reply has the same shape as a probe's answer, so it reaches Edit3 only if the failed
    // start has left no scan waiting for it.
    comm.Receive(Bytes("00 03 02 00 05 45 87"));
    EXPECT_EQ(form.Edit3.Text(), "05");
}

TEST_F(BaudScanTest, AFailedOpenAtATickTriesTheNextRateAtTheNext) {
    Start();
    comm.failNextOpen = true;
    Tick();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_TRUE(tool.baudScan.Timer_baut.Enabled());
    EXPECT_TRUE(Scanning());
    // The failed open at 2400 sends no probe, and that rate is not tried again: the next tick goes
    // on to 4800 with the second frame.
    EXPECT_EQ(comm.written.size(), 1u);
    Tick();
    EXPECT_EQ(comm.baudRate, 4800);
    EXPECT_EQ(comm.written.size(), 2u);
}

} // namespace
} // namespace veltrano::testing

#include "support/PollingFixture.h"

namespace veltrano::testing {
namespace {

constexpr const char* kVersionRequest = "01 03 00 FF 00 01 B4 3A";
constexpr const char* kVersionReply = "01 03 02 01 02 38 15";
constexpr const char* kTotalRequest = "01 03 00 00 00 01 84 0A";
constexpr const char* kTotalReply = "01 03 02 00 16 38 4A";

// One transaction at a time, as a Modbus master keeps the line.
class TransactionTest : public PollingFixture {
protected:
    TransactionTest() { comm.baudRate = 9600; }

    void Receive(const std::string& hexPairs) { comm.Receive(Bytes(hexPairs)); }
};

// Clicks that come while a request is on the line go out in their order, each once the one
// before has its reply or its deadline has passed; none is lost.
TEST_F(TransactionTest, ClicksWaitForTheLineInTheirOrder) {
    UserClick(tool.floorReadBack.Button19);
    UserClick(tool.version.Button26);
    UserClick(tool.liveStatus.Button7);
    ASSERT_EQ(comm.written, std::vector<TMybuf>{Bytes(kTotalRequest)});
    EXPECT_EQ(form.State().ReadCount, 1) << "a waiting click is not counted yet";

    Receive(kTotalReply);
    EXPECT_EQ(Panel0(), "23_读取设备总层数成功");
    ASSERT_EQ(comm.written.size(), 2u) << "the next goes out once the reply is taken";
    EXPECT_EQ(comm.written[1], Bytes(kVersionRequest));
    EXPECT_EQ(form.Edit_CMD.Text(), "28");

    PassDeadline();
    EXPECT_EQ(Panel0(), "无应答（地址01，9600）");
    ASSERT_EQ(comm.written.size(), 3u) << "or once its deadline has passed";
    EXPECT_EQ(comm.written[2], Bytes(kStatusRequest));
    EXPECT_EQ(form.State().ReadCount, 3);
    EXPECT_EQ(form.Memo_MSG.Lines(),
              (std::vector<std::string>{
                  "串口发送：01 03 00 00 00 01 84 0A ", "串口接收：01 03 02 00 16 38 4A ",
                  "串口发送：01 03 00 FF 00 01 B4 3A ", "串口发送：01 03 00 03 00 1C B4 03 "}));
}

// A tick while the line is busy, or while clicks wait for it, is skipped: the next tick asks
// again, and a click is never put behind a pile of status reads.
TEST_F(TransactionTest, ATickWhileTheLineIsBusyIsSkipped) {
    UserClick(tool.liveStatus.Button1);
    Tick();
    Tick();
    EXPECT_EQ(StatusRequests(), 1u);

    UserClick(tool.liveStatus.Button7); // a click waits
    Receive(kExampleStatus);
    EXPECT_EQ(StatusRequests(), 2u) << "the waiting click";
    Tick();
    EXPECT_EQ(StatusRequests(), 2u);
    Receive(kExampleStatus);
    Tick();
    EXPECT_EQ(StatusRequests(), 3u);
    EXPECT_TRUE(dialogs.messages.empty());
}

// A reply later than its deadline answers nothing: it is logged, and neither decoded nor
// counted, and the "无应答" it came too late for stays in view. A wrong value shown as a
// success is the worst a service tool can do.
TEST_F(TransactionTest, AReplyAfterItsDeadlineIsTakenForNothing) {
    UserClick(tool.floorReadBack.Button19);
    PassDeadline();
    EXPECT_EQ(Panel0(), "无应答（地址01，9600）");
    Receive(kTotalReply);
    EXPECT_EQ(Panel0(), "无应答（地址01，9600）");
    EXPECT_EQ(tool.floorReadBack.Edit17.Text(), "10");
    EXPECT_EQ(form.State().ReceiveCount, 0);
    EXPECT_EQ(LastLogLine(), "串口接收：01 03 02 00 16 38 4A ");

    // Nor is a late status reply news of the values, which stay stale.
    UserClick(tool.liveStatus.Button7);
    PassDeadline();
    Receive(kExampleStatus);
    EXPECT_TRUE(tool.liveStatus.Label2.Stale());
    EXPECT_EQ(tool.liveStatus.Label2.Caption(), "88");
}

// What came in since the last transaction (a late reply still arriving, line noise) is logged
// and dropped before the next request goes out, so that it is not taken for its answer.
TEST_F(TransactionTest, InputIsClearedBeforeEachRequest) {
    comm.unreadInput = Bytes("01 03 02 00");
    UserClick(tool.version.Button26);
    EXPECT_EQ(
        form.Memo_MSG.Lines(),
        (std::vector<std::string>{"串口接收：01 03 02 00 ", "串口发送：01 03 00 FF 00 01 B4 3A "}));
    EXPECT_TRUE(comm.unreadInput.empty());
    EXPECT_EQ(form.State().ReceiveCount, 0);
}

// The device asked answered; only the address field changed on the way ("05" typed passes
// through "0"). The reply is not taken, but it is no "无应答" either.
TEST_F(TransactionTest, AReplyIgnoredOnlyForAChangedAddressIsNoNoReply) {
    UserClick(tool.liveStatus.Button1);
    Tick();
    form.Edit3.SetText("0");
    Receive(kExampleStatus);
    EXPECT_FALSE(form.Watch().Armed());
    EXPECT_EQ(tool.liveStatus.Label2.Caption(), "88");
    PassDeadline();
    EXPECT_NE(Panel0(), "无应答（地址01，9600）");
    EXPECT_FALSE(tool.liveStatus.Label2.Stale());
}

// The adapter was pulled: status panel 0 says so with the port's name, the values are drawn
// stale, no box opens, and nothing is awaited any more.
TEST_F(TransactionTest, ALostPortIsSaidAndTheValuesAreStale) {
    comm.open = false;
    form.cbb_Com.SetItems({"ttyUSB0"});
    form.cbb_Com.SetItemIndex(0);
    UserClick(form.btn_Com);
    ASSERT_EQ(form.btn_Com.Caption(), "关闭串口");
    UserClick(tool.liveStatus.Button1);
    Tick();

    comm.LoseDevice();
    EXPECT_EQ(Panel0(), "串口已断开（ttyUSB0）");
    EXPECT_TRUE(tool.liveStatus.Label2.Stale());
    EXPECT_TRUE(tool.liveStatus.CheckBox9.Stale());
    EXPECT_FALSE(form.Watch().Armed());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(form.btn_Com.Caption(), "打开串口");
}

// The scan closes the port at every rate: what was on the line at the old rate can no longer
// be answered, and no "无应答" is due for it.
TEST_F(TransactionTest, TheBaudRateScanEndsTheWait) {
    UserClick(tool.version.Button26);
    UserClick(tool.baudScan.Button12);
    EXPECT_FALSE(form.Watch().Armed());
}

// A display mode the user chose is held against polling until its write has gone out: a write
// that was refused leaves it held, one that waited for the line lets it go when it goes out.
TEST_F(TransactionTest, TheDisplayModeIsLetGoOnceItsWriteWentOut) {
    auto& mode = tool.workingParameters.ComboBox3;
    const auto poll = [&] {
        PassDeadline();
        UserClick(tool.liveStatus.Button7);
        Receive(kExampleStatus); // display mode 1
    };
    struct Case {
        const char* name;
        std::function<void()> spoil;
        std::function<void()> mend;
    };
    const Case cases[] = {
        {"port closed", [&] { comm.open = false; }, [&] { comm.open = true; }},
        {"address invalid", [&] { form.Edit3.SetText("0"); }, [&] { form.Edit3.SetText("01"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.messages.clear();
        mode.SetItemIndex(1);
        mode.UserSetItemIndex(0);
        c.spoil();
        UserClick(tool.workingParameters.Button11);
        c.mend();
        poll();
        EXPECT_EQ(mode.ItemIndex(), 0) << "still the user's choice";
    }

    UserClick(tool.liveStatus.Button7);
    UserClick(tool.workingParameters.Button11); // waits for the status read
    Receive(kExampleStatus);
    EXPECT_EQ(mode.ItemIndex(), 0) << "the status reply came before the write went out";
    EXPECT_EQ(comm.written.back(), Bytes("01 06 00 07 00 00 38 0B"));
    poll();
    EXPECT_EQ(mode.ItemIndex(), 1) << "polling shows the device's mode again";
}

// The fixed-text requests wait for the line as the recipe's do, and hold it in turn.
TEST_F(TransactionTest, FixedTextRequestsWaitForTheLine) {
    UserClick(tool.version.Button26);
    UserClick(tool.busAddress.Button4);
    EXPECT_EQ(form.Edit3.Text(), "01") << "the query has not started";
    Receive(kVersionReply);
    ASSERT_EQ(comm.written.size(), 2u);
    EXPECT_EQ(comm.written[1], Bytes("00 03 00 10 00 01 84 1E"));
    UserClick(tool.version.Button26);
    EXPECT_EQ(comm.written.size(), 2u);
    Receive("00 03 02 00 05 45 87");
    EXPECT_EQ(form.Edit3.Text(), "05");
    ASSERT_EQ(comm.written.size(), 3u);
    EXPECT_EQ(comm.written[2], Sealed(Bytes("05 03 00 FF 00 01")));
}

// The address query empties "设备ID" when it goes out. A click that waited behind it and finds
// the field empty when its turn comes (the sensor did not answer) says so in the panel: a box
// then would open seconds after the click. A click on the empty field gets the box at once.
TEST_F(TransactionTest, AWaitingClickThatFindsNoAddressSaysSoWithoutABox) {
    UserClick(tool.version.Button26);
    UserClick(tool.busAddress.Button4);
    UserClick(tool.floorReadBack.Button19);
    Receive(kVersionReply);
    ASSERT_EQ(comm.written.size(), 2u) << "the query";
    EXPECT_EQ(form.Edit3.Text(), "");

    PassDeadline();
    EXPECT_EQ(comm.written.size(), 2u) << "nothing without an address";
    EXPECT_EQ(Panel0(), "设备ID应为01到F7的十六进制数");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(form.State().ReadCount, 1);

    UserClick(tool.floorReadBack.Button19);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "设备ID应为01到F7的十六进制数");
    EXPECT_EQ(comm.written.size(), 2u);
}

} // namespace
} // namespace veltrano::testing

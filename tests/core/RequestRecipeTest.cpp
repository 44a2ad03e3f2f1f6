#include "link/SensorRegisters.h"
#include "support/FormFixture.h"

namespace veltrano::testing {
namespace {

using RequestRecipeTest = FormFixture;

TEST_F(RequestRecipeTest, VersionReadSendsCountsMarksAndLogs) {
    tool.liveStatus.Timer5.SetEnabled(true);
    UserClick(tool.version.Button26);

    ASSERT_EQ(comm.written.size(), 1u);
    EXPECT_EQ(comm.written[0], Bytes("01 03 00 FF 00 01 B4 3A"));
    EXPECT_EQ(form.Edit72.Text(), "FF");
    EXPECT_EQ(form.Edit_CMD.Text(), "28");
    EXPECT_EQ(form.State().ReadCount, 1);
    EXPECT_EQ(form.Edit75.Text(), "1");
    EXPECT_EQ(LastLogLine(), "串口发送：01 03 00 FF 00 01 B4 3A ");
    EXPECT_FALSE(tool.liveStatus.Timer5.Enabled()) << "a request button stops polling";
}

TEST_F(RequestRecipeTest, SummaryReadTakesItsCodeFromTheRegisterText) {
    UserClick(tool.version.Button13);
    ASSERT_EQ(comm.written.size(), 1u);
    EXPECT_EQ(comm.written[0], Bytes("01 03 00 00 00 03 05 CB"));
    EXPECT_EQ(form.Edit_CMD.Text(), "00");
}

TEST_F(RequestRecipeTest, CounterOverwritesATypedText) {
    UserClick(tool.version.Button26);
    form.Edit75.SetText("typed");
    PassDeadline();
    UserClick(tool.version.Button13);
    EXPECT_EQ(form.State().ReadCount, 2);
    EXPECT_EQ(form.Edit75.Text(), "2");
}

// A closed port is said at once and in status panel 0 only: polling would pile up message
// boxes, and a logged "串口发送：" line would claim a frame that never left.
TEST_F(RequestRecipeTest, ClosedPortSendsCountsMarksAndLogsNothing) {
    comm.open = false;
    form.Edit_CMD.SetText("15");
    tool.liveStatus.Timer5.SetEnabled(true);
    UserClick(tool.version.Button26);
    EXPECT_TRUE(comm.written.empty());
    EXPECT_EQ(Panel0(), "串口未打开");
    EXPECT_EQ(form.State().ReadCount, 0);
    EXPECT_EQ(form.Edit75.Text(), "0");
    EXPECT_EQ(form.Edit72.Text(), "00");
    EXPECT_EQ(form.Edit_CMD.Text(), "15") << "the outstanding code stays";
    EXPECT_TRUE(form.Memo_MSG.Lines().empty());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(form.Watch().Armed());
    EXPECT_FALSE(tool.liveStatus.Timer5.Enabled()) << "the button still stops polling";

    comm.open = true;
    UserClick(tool.version.Button26);
    EXPECT_EQ(comm.written.size(), 1u);
    EXPECT_EQ(form.State().ReadCount, 1);
}

TEST_F(RequestRecipeTest, BlanksInTheAddressAreLeftOut) {
    form.Edit3.SetText(" 0 1");
    UserClick(tool.version.Button26);
    ASSERT_EQ(comm.written.size(), 1u);
    EXPECT_EQ(comm.written[0], Bytes("01 03 00 FF 00 01 B4 3A"));
    EXPECT_EQ(form.Edit3.Text(), "01");
}

TEST_F(RequestRecipeTest, LowercaseAddressChecksumsLikeUppercase) {
    form.Edit3.SetText("0a");
    UserClick(tool.version.Button26);
    EXPECT_EQ(form.Edit3.Text(), "0A");
    form.Edit3.SetText("0A");
    PassDeadline();
    UserClick(tool.version.Button26);
    ASSERT_EQ(comm.written.size(), 2u);
    EXPECT_EQ(comm.written[0], comm.written[1]);
}

// What "设备ID" may hold: one or two hex digits, blanks aside, naming a single device. An
// address that names none, or all of them, is refused before anything is counted.
TEST_F(RequestRecipeTest, OnlyAnAddressOfOneDeviceGoesOut) {
    struct Case {
        const char* typed;
        int sent;            // the frame's address byte; -1: refused
        const char* shownAs; // in Edit3 afterwards
    };
    const Case cases[] = {
        {"01", 0x01, "01"}, {"1", 0x01, "01"},    {" 1 ", 0x01, "01"},  {"a", 0x0A, "0A"},
        {"F7", 0xF7, "F7"}, {"f7", 0xF7, "F7"},   {" 0 1", 0x01, "01"}, {"", -1, ""},
        {"  ", -1, "  "},   {"0", -1, "0"},       {"00", -1, "00"},     {"001", -1, "001"},
        {"F8", -1, "F8"},   {"FF", -1, "FF"},     {"G1", -1, "G1"},     {"0x1", -1, "0x1"},
        {"-1", -1, "-1"},   {"０１", -1, "０１"}, // typed with a Chinese input method
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "'");
        PassDeadline();
        comm.written.clear();
        dialogs.messages.clear();
        form.Memo_MSG.Clear();
        form.Edit_CMD.SetText("15");
        form.Edit3.SetText(c.typed);
        const auto countBefore = form.State().ReadCount;

        UserClick(tool.version.Button26);
        EXPECT_EQ(form.Edit3.Text(), c.shownAs);
        EXPECT_TRUE(dialogs.errors.empty());
        if (c.sent >= 0) {
            ASSERT_EQ(comm.written.size(), 1u);
            const auto address = static_cast<std::uint8_t>(c.sent);
            EXPECT_EQ(comm.written[0], Sealed({address, 0x03, 0x00, 0xFF, 0x00, 0x01}));
            EXPECT_EQ(form.State().ReadCount, countBefore + 1);
            EXPECT_EQ(form.Edit_CMD.Text(), "28");
            EXPECT_TRUE(dialogs.messages.empty());
        } else {
            EXPECT_TRUE(comm.written.empty());
            EXPECT_EQ(form.State().ReadCount, countBefore);
            EXPECT_EQ(form.Edit_CMD.Text(), "15");
            EXPECT_TRUE(form.Memo_MSG.Lines().empty());
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text, "设备ID应为01到F7的十六进制数");
            EXPECT_EQ(dialogs.messages[0].caption, "提示");
        }
    }
}

// A polling tick never opens a box: the user may be typing the address ("05" passes through
// "0") or the address query may have emptied it. The tick sends nothing, says why in status
// panel 0, and polling goes on, sending again once the address is valid. A click still gets
// the box.
TEST_F(RequestRecipeTest, ATickWithAnInvalidAddressSaysSoAndPollingGoesOn) {
    const auto tick = [&] { form.RunEvent([&] { tool.liveStatus.Timer5.Tick(); }); };
    UserClick(tool.liveStatus.Button1);
    for (const char* typed : {"0", "", "F8"}) {
        SCOPED_TRACE(std::string("'") + typed + "'");
        form.Edit3.SetText(typed);
        form.StatusBar1.SetPanel(0, " ");
        tick();
        EXPECT_EQ(Panel0(), "设备ID应为01到F7的十六进制数");
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_TRUE(tool.liveStatus.Timer5.Enabled());
        EXPECT_FALSE(form.Watch().Armed()) << "nothing went out, so nothing is awaited";
    }
    EXPECT_TRUE(comm.written.empty());
    EXPECT_EQ(form.State().ReadCount, 0);

    form.Edit3.SetText("05");
    tick();
    EXPECT_EQ(comm.written, std::vector<TMybuf>{Sealed(Bytes("05 03 00 03 00 1C"))});

    PassDeadline();
    form.Edit3.SetText("0");
    UserClick(tool.liveStatus.Button7);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "设备ID应为01到F7的十六进制数");
    EXPECT_TRUE(tool.liveStatus.Timer5.Enabled());
}

// What the user typed is checked before the port: the message tells what to correct even
// while the port is closed.
TEST_F(RequestRecipeTest, TheAddressIsCheckedBeforeThePort) {
    comm.open = false;
    form.Edit3.SetText("00");
    UserClick(tool.version.Button26);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(Panel0(), "");
}

TEST_F(RequestRecipeTest, FailingInputCheckStopsBeforeCounting) {
    tool.liveStatus.Timer5.SetEnabled(true);
    form.SendRequest({.request = ReadHolding(sensor::kDetectionMode, 1),
                      .stopsPolling = true,
                      .inputsValid = [] { return false; },
                      .commandCode = "12"});
    EXPECT_FALSE(tool.liveStatus.Timer5.Enabled());
    EXPECT_EQ(form.State().ReadCount, 0);
    EXPECT_EQ(form.Edit72.Text(), "00");
    EXPECT_TRUE(comm.written.empty());
}

TEST_F(RequestRecipeTest, WordsAreTakenAfterCountingAndTheRegisterText) {
    form.Edit_CMD.SetText("20");
    form.SendRequest({.request = WriteMultiple(sensor::kStuckMaximum, {}),
                      .stopsPolling = false,
                      .takeWords =
                          [&](ModbusRequest& request) {
                              EXPECT_EQ(form.State().ReadCount, 1);
                              EXPECT_EQ(form.Edit72.Text(), "0A");
                              request.words = {1, 2};
                              form.Edit73.SetText("00010002");
                          },
                      .commandCode = "29",
                      .clearsCommandCode = false});
    ASSERT_EQ(comm.written.size(), 1u);
    const TMybuf sent = comm.written[0];
    EXPECT_EQ(TMybuf(sent.begin(), sent.end() - 2), Bytes("01 10 00 0A 00 02 04 00 01 00 02"));
    EXPECT_EQ(form.Edit73.Text(), "00010002");
    EXPECT_EQ(form.Edit_CMD.Text(), "29");
}

} // namespace
} // namespace veltrano::testing

/*
 * Checks how a status reply from the sensor is turned into captions, check boxes, a lamp and a
 * status text, and how the polling timer keeps asking for such replies. A request must be on the
 * line before its reply arrives, because an unrequested chunk is logged but not decoded. The
 * decoding tests therefore pair each reply with a click on the read button, while the polling
 * tests let ticks send the requests. Most replies are variations of one example frame whose bytes
 * are replaced by position and whose checksum is then recomputed. State carries over between
 * replies within a test, notably the lamp colour, the reply count and a display mode held for the
 * user.
 */
#include "support/CommaLocale.h"
#include "support/PollingFixture.h"

#include <map>

namespace veltrano::testing {
namespace {

// The example with some bytes changed, its checksum made right again.
TMybuf StatusWith(const std::map<std::size_t, std::uint8_t>& bytes) {
    TMybuf reply = Bytes(kExampleStatus);
    // The last two bytes are the old checksum; they are removed so that Sealed computes a new one
    // over the changed data.
    reply.resize(reply.size() - 2);
    // Positions count from the start of the frame: after address, function and byte count,
    // register k of the block lies at 3 + 2k (high) and 4 + 2k (low). Byte 12 is thus the low byte
    // of k = 4, register 0x0007, the display mode. Data ends at position 58, and at() throws for
    // anything beyond it.
    for (const auto& [index, value] : bytes)
        reply.at(index) = value;
    return Sealed(reply);
}

class LiveStatusTest : public FormFixture {
protected:
    // One status read and its reply: a reply is taken only for a request on the line.
    void Receive(const TMybuf& reply) {
        UserClick(tool.liveStatus.Button7);
        comm.Receive(reply);
    }
};

TEST_F(LiveStatusTest, StatusReadAsksForTheBlockAndKeepsPolling) {
    // Polling is switched on beforehand so that the last check can show that a single read leaves
    // it running.
    tool.liveStatus.Timer5.SetEnabled(true);
    comm.written.clear();
    UserClick(tool.liveStatus.Button7);
    ASSERT_EQ(comm.written.size(), 1u);
    // Function 03 reads from register 0x0003, and 0x001C asks for 28 registers, so a full reply
    // has 3 + 56 + 2 = 61 bytes.
    EXPECT_EQ(comm.written[0], Bytes("01 03 00 03 00 1C B4 03"));
    EXPECT_EQ(form.Edit72.Text(), "03");
    EXPECT_EQ(form.Edit_CMD.Text(), "15");
    EXPECT_TRUE(tool.liveStatus.Timer5.Enabled());
}

TEST_F(LiveStatusTest, ExampleReplyShowsEveryValue) {
    // Set to the other mode first, so that index 1 afterwards can only come from the reply.
    tool.workingParameters.ComboBox3.SetItemIndex(0);
    Receive(Bytes(kExampleStatus));

    const std::map<const Label*, std::string> captions = {
        {&tool.liveStatus.Label6, "上行"}, {&tool.liveStatus.Label2, "-2"},
        {&tool.liveStatus.Label34, "3"},   {&tool.liveStatus.Label37, "-5"},
        {&tool.liveStatus.Label39, "7"},   {&tool.liveStatus.Label41, "1.234"},
        {&tool.liveStatus.Label27, "1.5"}, {&tool.liveStatus.Label55, "51.5"},
        {&tool.liveStatus.Label43, "-1"},  {&tool.liveStatus.Label45, "0.5"},
        {&tool.liveStatus.Label47, "9.8"}, {&tool.liveStatus.Label61, "11.2"},
        {&tool.liveStatus.Label62, "8.5"}, {&tool.liveStatus.Label57, "开门"},
    };
    for (const auto& [label, caption] : captions)
        EXPECT_EQ(label->Caption(), caption) << label->Name();
    EXPECT_EQ(tool.workingParameters.ComboBox3.ItemIndex(), 1);
    EXPECT_EQ(tool.workingParameters.ComboBox3.Text(), "显示层");
    EXPECT_TRUE(tool.liveStatus.CheckBox6.Checked());
    EXPECT_TRUE(tool.liveStatus.CheckBox7.Checked());
    EXPECT_TRUE(tool.liveStatus.CheckBox8.Checked());
    EXPECT_FALSE(tool.liveStatus.CheckBox9.Checked());
    EXPECT_EQ(tool.liveStatus.Shape2.Brush(), kLime);
    EXPECT_EQ(Panel0(), "读取当前状态成功");
    EXPECT_EQ(form.State().ReceiveCount, 1);
}

TEST_F(LiveStatusTest, FloorBytesAbove100AreBasementFloors) {
    struct Case {
        std::uint8_t current;
        std::uint8_t physical;
        const char* currentShown;
        const char* physicalShown;
    };
    // The boundary lies between 100 and 101: 0x64 is shown as 100, while 0x65 becomes 101 - 256 =
    // -155 and 0xFF becomes 255 - 256 = -1. The rule holds for the current floor alone; the
    // physical floor stays unsigned, so 0x65 is shown there as 101.
    const Case cases[] = {{0x64, 0x00, "100", "0"},
                          {0x65, 0x64, "-155", "100"},
                          {0xFF, 0xFF, "-1", "255"},
                          {0xFE, 0x01, "-2", "1"},
                          {0x00, 0x65, "0", "101"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currentShown);
        // The high byte of the current floor is ignored.
        Receive(StatusWith({{5, 0x12}, {6, c.current}, {8, c.physical}}));
        EXPECT_EQ(tool.liveStatus.Label2.Caption(), c.currentShown);
        EXPECT_EQ(tool.liveStatus.Label34.Caption(), c.physicalShown);
    }
}

TEST_F(LiveStatusTest, MeasuredValuesAreSignedAndScaled) {
    struct Case {
        std::size_t highByte;
        std::uint8_t high;
        std::uint8_t low;
        const Label* label;
        const char* shown;
    };
    // The two bytes form a signed 16-bit number that is then divided by the scale: 0x04D2 is 1234
    // and gives 1.234, 0xFFF6 is -10 and gives -0.1 at scale 100. Trailing zeros and a bare
    // separator are dropped, so 0x0078, 120 at scale 10, is shown as 12 and not 12.0.
    const Case cases[] = {
        {33, 0x80, 0x00, &tool.liveStatus.Label37, "-32768"}, // pitch, scale 1
        {33, 0x7F, 0xFF, &tool.liveStatus.Label37, "32767"},
        {41, 0xFF, 0xFF, &tool.liveStatus.Label55, "-0.1"}, // height, scale 10
        {41, 0x00, 0x78, &tool.liveStatus.Label55, "12"},
        {41, 0x00, 0x00, &tool.liveStatus.Label55, "0"},
        {37, 0x04, 0xD2, &tool.liveStatus.Label41, "1.234"}, // vibration, scale 1000
        {37, 0x80, 0x00, &tool.liveStatus.Label41, "-32.768"},
        {39, 0xFF, 0xF6, &tool.liveStatus.Label27, "-0.1"}, // speed, scale 100
        {53, 0x7F, 0xFF, &tool.liveStatus.Label61, "3276.7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label->Name() + " " + c.shown);
        // High bytes sit at odd positions because three bytes precede the data; the low byte
        // follows directly.
        Receive(StatusWith({{c.highByte, c.high}, {c.highByte + 1, c.low}}));
        EXPECT_EQ(c.label->Caption(), c.shown);
    }
}

// Each reply rewrites what it shows: a value that comes back, 0 after another, shows again.
TEST_F(LiveStatusTest, EachDirectionShowsItsWord) {
    struct Case {
        std::uint8_t code;
        const char* shown;
    };
    const Case cases[] = {{1, "上行"}, {2, "下行"}, {0, "停止"},
                          {2, "下行"}, {1, "上行"}, {0, "停止"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Receive(StatusWith({{4, c.code}}));
        EXPECT_EQ(tool.liveStatus.Label6.Caption(), c.shown);
    }
}

// Byte 13 is the base station's calibration, byte 14 the floors'; byte 52 the limit.
TEST_F(LiveStatusTest, EachFlagHasItsOwnByte) {
    struct Case {
        std::uint8_t base;
        std::uint8_t floors;
        std::uint8_t stuck;
        std::uint8_t limit;
    };
    // The first four rows set one flag each, so two swapped positions would tick the wrong box.
    // The final row follows one with all flags set and so proves that boxes are also unticked.
    const Case cases[] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0},
                          {0, 0, 0, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << int(c.base) << int(c.floors) << int(c.stuck) << int(c.limit));
        Receive(StatusWith({{13, c.base}, {14, c.floors}, {44, c.stuck}, {52, c.limit}}));
        EXPECT_EQ(tool.liveStatus.CheckBox6.Checked(), c.base == 1);
        EXPECT_EQ(tool.liveStatus.CheckBox7.Checked(), c.floors == 1);
        EXPECT_EQ(tool.liveStatus.CheckBox8.Checked(), c.stuck == 1);
        EXPECT_EQ(tool.liveStatus.CheckBox9.Checked(), c.limit == 1);
    }
}

TEST_F(LiveStatusTest, UnknownCodesShowTheirDefaults) {
    // A mode is selected beforehand, so -1 below shows that an unknown code clears the selection
    // and does not merely leave it alone.
    tool.workingParameters.ComboBox3.SetItemIndex(1);
    // Direction 3, display mode 2, flags 2, door 2.
    Receive(StatusWith({{4, 3}, {12, 2}, {13, 2}, {14, 2}, {44, 2}, {52, 2}, {58, 2}}));
    EXPECT_EQ(tool.liveStatus.Label6.Caption(), "XX");
    EXPECT_EQ(tool.workingParameters.ComboBox3.ItemIndex(), -1);
    // A flag counts as set for the value 1 alone; 2 is treated like 0, not as "anything but zero".
    for (const CheckBox* flag : {&tool.liveStatus.CheckBox6, &tool.liveStatus.CheckBox7,
                                 &tool.liveStatus.CheckBox8, &tool.liveStatus.CheckBox9})
        EXPECT_FALSE(flag->Checked()) << flag->Name();
    EXPECT_EQ(tool.liveStatus.Label57.Caption(), "关门");
}

TEST_F(LiveStatusTest, ValuesUseTheLocalesDecimalSeparator) {
    // The separator affects fractions only: the pitch, an integer at scale 1, reads the same as
    // before.
    form.DecimalSeparator = ',';
    Receive(Bytes(kExampleStatus));
    EXPECT_EQ(tool.liveStatus.Label41.Caption(), "1,234");
    EXPECT_EQ(tool.liveStatus.Label55.Caption(), "51,5");
    EXPECT_EQ(tool.liveStatus.Label37.Caption(), "-5");
}

// The separator comes from the window alone, whatever locale the process runs under (the
// set-up generates a comma locale; without one this test could not fail).
TEST_F(LiveStatusTest, ValuesIgnoreTheProcessLocale) {
    // Kept alive to the end of the test, so that the replies are decoded while the comma locale is
    // in force.
    const CommaLocale comma;
    ASSERT_TRUE(comma.CRuntimeUsesComma()) << kNoCommaLocale;
    form.DecimalSeparator = '.';
    Receive(Bytes(kExampleStatus));
    EXPECT_EQ(tool.liveStatus.Label41.Caption(), "1.234");
    EXPECT_EQ(tool.liveStatus.Label55.Caption(), "51.5");
    EXPECT_EQ(tool.liveStatus.Label37.Caption(), "-5");
}

TEST_F(LiveStatusTest, LampChangesWithEveryDecodedReply) {
    Receive(Bytes(kExampleStatus));
    EXPECT_EQ(tool.liveStatus.Shape2.Brush(), kLime);
    // An identical reply still toggles the lamp, from lime back to silver, so it signals that
    // replies arrive and not that values changed.
    Receive(Bytes(kExampleStatus));
    EXPECT_EQ(tool.liveStatus.Shape2.Brush(), kSilver);

    tool.liveStatus.Shape2.SetBrush(kGreen);
    Receive(Bytes(kExampleStatus));
    EXPECT_EQ(tool.liveStatus.Shape2.Brush(), kSilver) << "a colour it never has becomes silver";
}

TEST_F(LiveStatusTest, ReplyCutShortChangesNothing) {
    TMybuf cut = Bytes(kExampleStatus);
    cut.resize(58); // the door byte, position 58, is missing
    // The whole reply is refused, even though the bytes for direction and floor are present. The
    // labels below still show their starting texts, so no value may be written before the reply is
    // known to be long enough.
    Receive(cut);
    EXPECT_EQ(Panel0(), " 接收数据出错，请重新配置！");
    EXPECT_EQ(tool.liveStatus.Shape2.Brush(), kSilver);
    EXPECT_EQ(tool.liveStatus.Label6.Caption(), "停止");
    EXPECT_EQ(tool.liveStatus.Label2.Caption(), "88");
    EXPECT_EQ(tool.workingParameters.ComboBox3.ItemIndex(), 0);
    EXPECT_FALSE(tool.liveStatus.CheckBox6.Checked());
    EXPECT_EQ(form.State().ReceiveCount, 1) << "counted before its decoder ran";

    // The rest of the reply, after the pause, is a chunk of its own: the request has had its
    // reply, so it answers nothing and is only logged, the error staying in view.
    comm.Receive(TMybuf{0x01, 0x3D, 0x77});
    EXPECT_EQ(Panel0(), " 接收数据出错，请重新配置！");
    EXPECT_EQ(LastLogLine(), "串口接收：01 3D 77 ");
    EXPECT_EQ(form.State().ReceiveCount, 1);
    EXPECT_EQ(tool.liveStatus.Shape2.Brush(), kSilver);
}

// A display mode the user picked is not undone by polling before "设置" can send it; "设置"
// and "读取" hand the drop-down back to the device.
TEST_F(LiveStatusTest, PollingLeavesTheUsersDisplayModeUntilItIsSetOrRead) {
    auto& mode = tool.workingParameters.ComboBox3;
    const TMybuf physicalMode = StatusWith({{12, 0}});
    for (Button* release : {&tool.workingParameters.Button11, &tool.workingParameters.Button17}) {
        SCOPED_TRACE(release->Name());
        // Written by code, this index is not held; the user's pick on the next line is what makes
        // polling keep its hands off the drop-down.
        mode.SetItemIndex(0);
        mode.UserSetItemIndex(1);
        Receive(physicalMode);
        EXPECT_EQ(Panel0(), "读取当前状态成功");
        EXPECT_EQ(mode.ItemIndex(), 1) << "the user's choice stays";
        EXPECT_EQ(tool.liveStatus.Label2.Caption(), "-2") << "everything else is written";

        // Emptied so that entry 0 below is the request sent by the releasing button and not the
        // earlier status read.
        comm.written.clear();
        UserClick(*release);
        ASSERT_EQ(comm.written.size(), 1u);
        if (release == &tool.workingParameters.Button11) {
            EXPECT_EQ(comm.written[0], Bytes("01 06 00 07 00 01 F9 CB")) << "the choice is sent";
        }
        // The releasing button's request gets no answer here, so its waiting time is run out
        // before the next status read is sent.
        PassDeadline();
        Receive(physicalMode);
        EXPECT_EQ(mode.ItemIndex(), 0) << "the device's mode again";
    }

    // The loop ends with the drop-down back under the device's control at index 0, so the 1 below
    // is owed to the typed text.
    mode.UserSetText("显示层");
    Receive(physicalMode);
    EXPECT_EQ(mode.ItemIndex(), 1) << "a typed choice is held the same way";
}

TEST_F(LiveStatusTest, AModeWrittenByCodeIsNotHeld) {
    // SetItemIndex stands for a write by the program, unlike UserSetItemIndex, so the next reply
    // may overwrite it with the device's mode 0.
    tool.workingParameters.ComboBox3.SetItemIndex(1);
    Receive(StatusWith({{12, 0}}));
    EXPECT_EQ(tool.workingParameters.ComboBox3.ItemIndex(), 0);
}

using PollingTest = PollingFixture;

TEST_F(PollingTest, EachTickSendsOneStatusRead) {
    Tick();
    EXPECT_TRUE(comm.written.empty()) << "polling is off at start";

    UserClick(tool.liveStatus.Button1);
    EXPECT_TRUE(tool.liveStatus.Timer5.Enabled());
    EXPECT_EQ(tool.liveStatus.Timer5.Interval(), 1000);
    EXPECT_TRUE(comm.written.empty()) << "the first read comes one interval later";
    Tick();
    // Answering between ticks leaves no request pending when the next one is due. The replies add
    // nothing to the written list, so two ticks give exactly two entries.
    comm.Receive(Bytes(kExampleStatus));
    Tick();
    EXPECT_EQ(StatusRequests(), 2u);
    EXPECT_EQ(comm.written.size(), 2u);

    comm.Receive(Bytes(kExampleStatus));
    UserClick(tool.liveStatus.Button1);
    Tick();
    EXPECT_EQ(StatusRequests(), 3u) << "a second start neither doubles nor restarts polling";

    comm.Receive(Bytes(kExampleStatus));
    UserClick(tool.liveStatus.Button7);
    EXPECT_TRUE(tool.liveStatus.Timer5.Enabled()) << "a single read leaves polling on";

    UserClick(tool.liveStatus.Button3);
    EXPECT_FALSE(tool.liveStatus.Timer5.Enabled());
    Tick();
    // Three polled reads and one single read make four; the tick after the stop adds none.
    // Stopping a second time is harmless.
    EXPECT_EQ(StatusRequests(), 4u);
    UserClick(tool.liveStatus.Button3);
    EXPECT_FALSE(tool.liveStatus.Timer5.Enabled());
}

TEST_F(PollingTest, EveryConfigurationRequestStopsPolling) {
    for (Button* button : {&tool.workingParameters.Button2, &tool.workingParameters.Button16,
                           &tool.workingParameters.Button11, &tool.workingParameters.Button17,
                           &tool.workingParameters.Button10, &tool.workingParameters.Button15,
                           &tool.workingParameters.Button24, &tool.workingParameters.Button25,
                           &tool.version.Button26, &tool.version.Button13}) {
        SCOPED_TRACE(button->Name());
        // Polling is started anew in each round because the button of the round before has stopped
        // it.
        UserClick(tool.liveStatus.Button1);
        UserClick(*button);
        EXPECT_FALSE(tool.liveStatus.Timer5.Enabled());
    }
}

// After the port was closed polling goes on, and every tick says so without a message box:
// nothing is counted, logged or sent.
TEST_F(PollingTest, PollingAClosedPortSaysSoEachTick) {
    UserClick(tool.liveStatus.Button1);
    Tick();
    // The one read sent so far stays unanswered; its deadline is passed before the port closes, so
    // that no pending request influences the ticks that follow.
    PassDeadline();
    comm.open = false;
    // The blank is a marker: it is put back after each check, so a tick that failed to write its
    // message would be noticed.
    form.StatusBar1.SetPanel(0, " ");
    for (int tick = 0; tick < 3; ++tick) {
        Tick();
        EXPECT_EQ(Panel0(), "串口未打开");
        form.StatusBar1.SetPanel(0, " ");
    }
    // The single request, count and log line all stem from the tick before the port was closed.
    EXPECT_EQ(StatusRequests(), 1u);
    EXPECT_EQ(form.State().ReadCount, 1);
    EXPECT_EQ(form.Memo_MSG.Lines().size(), 1u);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(tool.liveStatus.Timer5.Enabled());
}

TEST_F(PollingTest, ThePreviewLeavesPollingOn) {
    UserClick(tool.liveStatus.Button1);
    UserClick(tool.workingParameters.Button27);
    EXPECT_TRUE(tool.liveStatus.Timer5.Enabled());
}

} // namespace
} // namespace veltrano::testing

/*
 * Checks the requests and replies of the working parameters: detection mode, floor display mode,
 * two thresholds and three enables, each written by one button and read back by another. A test
 * sets the controls, clicks and compares the frame in comm.written, or feeds a reply through
 * Receive and looks at the controls and status panel 0. A request holds the line until its reply
 * or its deadline, so tests that send several call Receive or PassDeadline in between. Controls,
 * counters and the log last for a whole test, so loops reset what they compare again.
 */
#include "shell/TrafficLog.h"
#include "support/FormFixture.h"

namespace veltrano::testing {
namespace {

class WorkingParametersTest : public FormFixture {
protected:
    void Receive(const std::string& hexPairs) { comm.Receive(Bytes(hexPairs)); }
    // For tests in which nothing has been sent so far, since the frames, the read count and the
    // log are compared with their empty state. previousCode is what the test put in Edit_CMD
    // before the click; finding it unchanged shows that the handler stopped before setting its own
    // code.
    void ExpectNothingSent(const std::string& previousCode) {
        EXPECT_TRUE(comm.written.empty());
        EXPECT_EQ(form.State().ReadCount, 0);
        EXPECT_EQ(form.Edit_CMD.Text(), previousCode);
        EXPECT_TRUE(form.Memo_MSG.Lines().empty());
    }
};

TEST_F(WorkingParametersTest, EveryRequestHasItsFrameAndCode) {
    struct Case {
        Button* button;
        const char* frame;
        const char* code;
        const char* edit72;
    };
    tool.workingParameters.cbb_moshi.SetItemIndex(1);
    tool.workingParameters.ComboBox3.SetItemIndex(1);
    tool.workingParameters.Edit11.SetText("15");
    tool.workingParameters.Edit18.SetText("5");
    tool.workingParameters.CheckBox3.SetChecked(true);
    tool.workingParameters.CheckBox5.SetChecked(true);
    // The values set above can be traced in the frames: 15 and 5 become 00 0F 00 05, and the boxes
    // checked, clear, checked become 00 01 00 00 00 01. The edit72 column is the low byte of the
    // first register: 0A for 00 0A, 03 for 03 03.
    const Case cases[] = {
        {&tool.workingParameters.Button2, "01 06 00 02 00 01 E9 CA", "11", "02"},
        {&tool.workingParameters.Button16, "01 03 00 02 00 01 25 CA", "12", "02"},
        {&tool.workingParameters.Button11, "01 06 00 07 00 01 F9 CB", "13", "07"},
        {&tool.workingParameters.Button17, "01 03 00 07 00 01 35 CB", "14", "07"},
        {&tool.workingParameters.Button10, "01 10 00 0A 00 02 04 00 0F 00 05 83 D0", "29", "0A"},
        {&tool.workingParameters.Button15, "01 03 00 0A 00 02 E4 09", "30", "0A"},
        {&tool.workingParameters.Button24, "01 10 03 03 00 03 06 00 01 00 00 00 01 E5 CB", "26",
         "03"},
        {&tool.workingParameters.Button25, "01 03 03 03 00 03 F5 8F", "27", "03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->Name());
        comm.written.clear();
        // No reply is given in this test, so the request before still holds the line. Its deadline
        // must pass, or the click would wait and comm.written stay empty.
        PassDeadline();
        UserClick(*c.button);
        ASSERT_EQ(comm.written.size(), 1u);
        EXPECT_EQ(comm.written[0], Bytes(c.frame));
        EXPECT_EQ(form.Edit_CMD.Text(), c.code);
        EXPECT_EQ(form.Edit72.Text(), c.edit72);
        EXPECT_EQ(LastLogLine(), FormatLogLine(kSentPrefix, Bytes(c.frame)));
    }
    EXPECT_EQ(form.State().ReadCount, 8);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(WorkingParametersTest, ModeZeroAndTheValueTextsInEdit73) {
    // The selector has not been touched and stands at index 0, which goes out as 00 00.
    UserClick(tool.workingParameters.Button2);
    ASSERT_EQ(comm.written.size(), 1u);
    EXPECT_EQ(comm.written[0], Bytes("01 06 00 02 00 00 28 0A"));
    EXPECT_EQ(form.Edit73.Text(), "00");

    // A negative number goes out in two's complement, -5 as FFFB, and a leading $ marks hex, so
    // $10 is 0010 and not 000A. Edit73 joins the two words without a blank.
    tool.workingParameters.Edit11.SetText("-5");
    tool.workingParameters.Edit18.SetText("$10");
    PassDeadline();
    UserClick(tool.workingParameters.Button10);
    EXPECT_EQ(form.Edit73.Text(), "FFFB0010");

    PassDeadline();
    UserClick(tool.workingParameters.Button24);
    EXPECT_EQ(form.Edit73.Text(), "000000000000") << "all three enables off";
    EXPECT_EQ(comm.written.back(), Bytes("01 10 03 03 00 03 06 00 00 00 00 00 00 19 CB"));
}

TEST_F(WorkingParametersTest, AModeWriteNeedsOneOfTheTwoModes) {
    struct Case {
        Button* button;
        ComboBox* selector;
    };
    for (const auto& [button, selector] :
         {Case{&tool.workingParameters.Button2, &tool.workingParameters.cbb_moshi},
          Case{&tool.workingParameters.Button11, &tool.workingParameters.ComboBox3}}) {
        SCOPED_TRACE(button->Name());
        for (const char* typed : {"自动", "", "物理层 "}) {
            // Set afresh each round, because the handler switches Timer5 off before it looks at
            // the selector. A 28 still in Edit_CMD shows that the refused write did not set its
            // code, 11 or 13.
            form.Edit_CMD.SetText("28");
            tool.liveStatus.Timer5.SetEnabled(true);
            dialogs.messages.clear();
            selector->SetText(typed);
            UserClick(*button);
            ASSERT_EQ(dialogs.messages.size(), 1u) << "typed '" << typed << "'";
            EXPECT_EQ(dialogs.messages[0].text, "请选择检测模式");
            EXPECT_EQ(dialogs.messages[0].caption, "提示");
            EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::None);
            EXPECT_FALSE(tool.liveStatus.Timer5.Enabled()) << "polling stops before the check";
            ExpectNothingSent("28");
        }
    }
}

TEST_F(WorkingParametersTest, AThresholdThatIsNoIntegerStopsBeforeCounting) {
    struct Case {
        const char* largest;
        const char* smallest;
        const char* error;
    };
    // One field is bad in each case. In the third the first field is good, and its 000F must still
    // not reach Edit73 when the second fails. A trailing blank is not trimmed and a fraction is
    // not rounded.
    const Case cases[] = {{"", "5", "'' is not a valid integer value"},
                          {"15 ", "5", "'15 ' is not a valid integer value"},
                          {"15", "abc", "'abc' is not a valid integer value"},
                          {"1.5", "5", "'1.5' is not a valid integer value"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        form.Edit_CMD.SetText("27");
        dialogs.errors.clear();
        tool.workingParameters.Edit11.SetText(c.largest);
        tool.workingParameters.Edit18.SetText(c.smallest);
        UserClick(tool.workingParameters.Button10);
        ASSERT_EQ(dialogs.errors.size(), 1u);
        EXPECT_EQ(dialogs.errors[0], c.error);
        ExpectNothingSent("27");
        EXPECT_EQ(form.Edit73.Text(), "01") << "nothing half-written";
    }
}

TEST_F(WorkingParametersTest, ThresholdsGoOutAsTheirLow16BitsAndReadBackSigned) {
    struct Case {
        const char* largest;
        const char* smallest;
        const char* frame;
        const char* reply;
        const char* readLargest;
        const char* readSmallest;
    };
    // A threshold is sent modulo 65536 and read back as a signed 16-bit word. -5 is FF FB both
    // ways. 70000 - 65536 = 4464, hex 11 70, so the field ends with another number than the one
    // typed.
    const Case cases[] = {
        {"-5", "5", "01 10 00 0A 00 02 04 FF FB 00 05 F2 36", "01 03 04 FF FB 00 05 7B D5", "-5",
         "5"},
        {"70000", "0", "01 10 00 0A 00 02 04 11 70 00 00 77 37", "01 03 04 11 70 00 00 FE D4",
         "4464", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.largest);
        comm.written.clear();
        tool.workingParameters.Edit11.SetText(c.largest);
        tool.workingParameters.Edit18.SetText(c.smallest);
        UserClick(tool.workingParameters.Button10);
        ASSERT_EQ(comm.written.size(), 1u);
        EXPECT_EQ(comm.written[0], Bytes(c.frame));
        // The acknowledgement repeats the first register and the count, not the values. It also
        // frees the line, so the read below goes out at once.
        Receive("01 10 00 0A 00 02 61 CA");
        EXPECT_EQ(Panel0(), " 29_设置卡层异常判定值完成！");

        UserClick(tool.workingParameters.Button15);
        Receive(c.reply);
        EXPECT_EQ(tool.workingParameters.Edit11.Text(), c.readLargest);
        EXPECT_EQ(tool.workingParameters.Edit18.Text(), c.readSmallest);
        EXPECT_EQ(Panel0(), "30_读取卡层异常判定值成功");
    }
}

TEST_F(WorkingParametersTest, PreviewShowsTheFirstThresholdWordOnly) {
    struct Case {
        const char* largest;
        const char* shown;
    };
    // The preview is local: it neither stops polling nor touches the code. Both are given a value
    // here so that a change would show at the end of the test.
    tool.liveStatus.Timer5.SetEnabled(true);
    form.Edit_CMD.SetText("15");
    // 65536 is 10000 in hex; the low four digits are shown, which makes it look the same as 0.
    for (const auto& [largest, shown] :
         {Case{"15", "000F"}, Case{"-1", "FFFF"}, Case{"0", "0000"}, Case{"65536", "0000"}}) {
        tool.workingParameters.Edit11.SetText(largest);
        UserClick(tool.workingParameters.Button27);
        EXPECT_EQ(tool.workingParameters.Edit19.Text(), shown) << largest;
    }
    tool.workingParameters.Edit11.SetText("x");
    UserClick(tool.workingParameters.Button27);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    // Still the text left by 65536, as the failed conversion comes before Edit19 is written.
    EXPECT_EQ(tool.workingParameters.Edit19.Text(), "0000");
    ExpectNothingSent("15");
    EXPECT_TRUE(tool.liveStatus.Timer5.Enabled());
}

TEST_F(WorkingParametersTest, AcknowledgementsShowTheirTexts) {
    struct Case {
        Button* button;
        const char* ack;
        const char* text;
    };
    tool.workingParameters.ComboBox3.SetItemIndex(0);
    // A single write (06) is acknowledged by an echo of the request, value included, a multiple
    // write (10) by its first register and count. Each reply frees the line for the next click, so
    // the loop needs no PassDeadline.
    const Case cases[] = {
        {&tool.workingParameters.Button2, "01 06 00 02 00 00 28 0A", "检测模式配置成功"},
        {&tool.workingParameters.Button11, "01 06 00 07 00 00 38 0B", "楼层显示模式配置成功"},
        {&tool.workingParameters.Button10, "01 10 00 0A 00 02 61 CA",
         " 29_设置卡层异常判定值完成！"},
        {&tool.workingParameters.Button24, "01 10 03 03 00 03 70 4C",
         " 26_设置开关门、卡层、极限使能配置完成！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button->Name());
        UserClick(*c.button);
        Receive(c.ack);
        EXPECT_EQ(Panel0(), c.text);
    }
    EXPECT_EQ(form.State().ReceiveCount, 4);
}

TEST_F(WorkingParametersTest, ModeReadsSelectTheModeOrNothing) {
    struct Case {
        Button* button;
        ComboBox* selector;
        const char* reply;
        int index;
        const char* text;
    };
    // The value 2 is neither mode: the selector ends with nothing selected, index -1, and the read
    // still counts as a success. The case before it selected 1, so the change can be seen.
    const Case cases[] = {
        {&tool.workingParameters.Button16, &tool.workingParameters.cbb_moshi,
         "01 03 02 00 01 79 84", 1, "读取检测模式成功"},
        {&tool.workingParameters.Button16, &tool.workingParameters.cbb_moshi,
         "01 03 02 00 02 39 85", -1, "读取检测模式成功"},
        {&tool.workingParameters.Button17, &tool.workingParameters.ComboBox3,
         "01 03 02 00 01 79 84", 1, "读取楼层显示模式成功"},
        // The high byte is ignored.
        {&tool.workingParameters.Button17, &tool.workingParameters.ComboBox3,
         "01 03 02 07 00 BA 74", 0, "读取楼层显示模式成功"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        UserClick(*c.button);
        Receive(c.reply);
        EXPECT_EQ(c.selector->ItemIndex(), c.index);
        EXPECT_EQ(Panel0(), c.text);
    }
}

// Registers 771, 772 and 773 check CheckBox3, CheckBox4 and CheckBox5, each by its own low
// byte, and only the value 1 does.
TEST_F(WorkingParametersTest, EnablesReadBackOnlyTheValueOne) {
    struct Case {
        const char* reply;
        bool door;
        bool stuck;
        bool limit;
    };
    // One word for each box. In the first row 00 02 leaves CheckBox4 clear; in the last, 01 01
    // checks CheckBox3 while 01 00 clears CheckBox5.
    const Case cases[] = {
        {"01 03 06 00 00 00 02 00 01 41 75", false, false, true},
        {"01 03 06 00 01 00 00 00 00 1C B5", true, false, false},
        {"01 03 06 00 01 00 01 00 01 8C B5", true, true, true},
        {"01 03 06 01 01 00 01 01 00 4D 34", true, true, false}, // high bytes ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // Each box starts as the opposite of what is expected, so one that the decoder did not
        // touch fails the test. The panel is emptied for the same reason: the success text of the
        // round before would pass.
        tool.workingParameters.CheckBox3.SetChecked(!c.door);
        tool.workingParameters.CheckBox4.SetChecked(!c.stuck);
        tool.workingParameters.CheckBox5.SetChecked(!c.limit);
        form.StatusBar1.SetPanel(0, "");
        UserClick(tool.workingParameters.Button25);
        Receive(c.reply);
        EXPECT_EQ(tool.workingParameters.CheckBox3.Checked(), c.door);
        EXPECT_EQ(tool.workingParameters.CheckBox4.Checked(), c.stuck);
        EXPECT_EQ(tool.workingParameters.CheckBox5.Checked(), c.limit);
        EXPECT_EQ(Panel0(), "读取开关门、卡层、极限使能成功");
    }
}

TEST_F(WorkingParametersTest, RepliesTooShortForTheirDecoderChangeNothing) {
    struct Case {
        Button* button;
        const char* reply;
    };
    tool.workingParameters.Edit11.SetText("7");
    // Each frame breaks off one byte before the end of the data its third byte announces: 1 of 2,
    // 3 of 4 and 5 of 6 bytes are there.
    const Case cases[] = {
        {&tool.workingParameters.Button16, "01 03 02 00"},
        {&tool.workingParameters.Button15, "01 03 04 00 01 00"},
        {&tool.workingParameters.Button25, "01 03 06 00 01 00 01 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        UserClick(*c.button);
        Receive(c.reply);
        EXPECT_EQ(Panel0(), " 接收数据出错，请重新配置！");
    }
    EXPECT_EQ(tool.workingParameters.cbb_moshi.ItemIndex(), 0);
    // The first word, 00 01, had arrived whole in the second and third replies. Edit11 still at 7
    // and CheckBox3 still clear show that a short frame is not decoded in part.
    EXPECT_EQ(tool.workingParameters.Edit11.Text(), "7");
    EXPECT_EQ(tool.workingParameters.Edit18.Text(), "0");
    EXPECT_FALSE(tool.workingParameters.CheckBox3.Checked());
}

// A late write acknowledgement is no reply to the read on the line: not counted, and the read
// still awaits its own.
TEST_F(WorkingParametersTest, AnAcknowledgementIsNoReplyToARead) {
    tool.workingParameters.Edit11.SetText("3");
    UserClick(tool.workingParameters.Button15);
    // Function 10 comes in while function 03 is awaited. Ending the wait here would leave the
    // read's own reply, still to come, with no request to answer.
    Receive("01 10 00 0A 00 02 61 CA");
    EXPECT_EQ(form.State().ReceiveCount, 0);
    EXPECT_EQ(Panel0(), " ");
    EXPECT_EQ(tool.workingParameters.Edit11.Text(), "3");
    EXPECT_TRUE(form.Watch().Armed());
}

} // namespace
} // namespace veltrano::testing

/*
 * Drives the window's three requests about the bus address and baud rate: the query sent to
 * address 00, the write of a new address to register 0010 and the write of a rate code to register
 * 0011. The tests click the buttons, read the frames gathered in comm.written and feed replies
 * back through Receive. Only one request is on the line at a time, so PassDeadline recurs wherever
 * an unanswered one must expire before the next can go out. Whole frames are compared, checksum
 * included, so a changed register, byte order or CRC fails a test.
 */
#include "support/FormFixture.h"

namespace veltrano::testing {
namespace {

class BusAddressTest : public FormFixture {
protected:
    void Receive(const std::string& hexPairs) { comm.Receive(Bytes(hexPairs)); }
};

// Each waits for the one before it: unanswered, each goes out at the deadline of the last.
TEST_F(BusAddressTest, TheThreeRequestsWithTheirInitialTexts) {
    UserClick(tool.busAddress.Button4);
    UserClick(tool.busAddress.Button5);
    UserClick(tool.busAddress.Button6);
    EXPECT_EQ(comm.written.size(), 1u);
    // Two deadlines are enough for three requests: the first went out at its click, and each
    // expiry releases one of the two still waiting.
    PassDeadline();
    PassDeadline();
    EXPECT_EQ(Panel0(), "") << "a fixed-text request's silence says nothing";
    ASSERT_EQ(comm.written.size(), 3u);
    EXPECT_EQ(comm.written[0], Bytes("00 03 00 10 00 01 84 1E"));
    EXPECT_EQ(comm.written[1], Bytes("01 06 00 10 00 02 09 CE"));
    EXPECT_EQ(comm.written[2], Bytes("01 06 00 11 00 03 99 CE"));

    EXPECT_EQ(form.Edit3.Text(), "") << "emptied until the query is answered";
    EXPECT_EQ(tool.busAddress.Edit1.Text(), "00 03 00 10 00 01");
    EXPECT_EQ(tool.busAddress.Edit2.Text(), "841E");
    EXPECT_EQ(tool.busAddress.Edit8.Text(), "01 06 00 10 00 02");
    EXPECT_EQ(tool.busAddress.Edit7.Text(), "09CE");
    EXPECT_EQ(tool.busAddress.Edit13.Text(), "03");
    EXPECT_EQ(tool.busAddress.Edit15.Text(), "01 06 00 11 00 03");
    EXPECT_EQ(tool.busAddress.Edit14.Text(), "99CE");

    // Logged like every request, but neither counted nor marked.
    EXPECT_EQ(form.Memo_MSG.Lines(),
              (std::vector<std::string>{"串口发送：00 03 00 10 00 01 84 1E ",
                                        "串口发送：01 06 00 10 00 02 09 CE ",
                                        "串口发送：01 06 00 11 00 03 99 CE "}));
    EXPECT_EQ(form.State().ReadCount, 0);
    EXPECT_EQ(form.Edit_CMD.Text(), "");
}

// With the port closed none of the three fixed-text requests writes, logs or changes
// anything: the query keeps the address the user has.
TEST_F(BusAddressTest, WithThePortClosedNothingIsSent) {
    comm.open = false;
    form.Edit_CMD.SetText("28");
    for (Button* button :
         {&tool.busAddress.Button4, &tool.busAddress.Button5, &tool.busAddress.Button6}) {
        SCOPED_TRACE(button->Name());
        // Emptied before each click, so that the message found below comes from this button and
        // not from the one before.
        form.StatusBar1.SetPanel(0, "");
        UserClick(*button);
        EXPECT_EQ(Panel0(), "串口未打开");
    }
    // With the port open the query's click empties Edit3; here the refusal comes before that step,
    // so the address stays.
    EXPECT_EQ(form.Edit3.Text(), "01");
    EXPECT_EQ(form.Edit_CMD.Text(), "28");
    // The untouched initial texts show that neither a checksum nor a frame text was put in the
    // boxes before the refusal.
    EXPECT_EQ(tool.busAddress.Edit2.Text(), "Edit2");
    EXPECT_EQ(tool.busAddress.Edit8.Text(), "Edit8");
    EXPECT_TRUE(form.Memo_MSG.Lines().empty());
    EXPECT_TRUE(dialogs.messages.empty());
}

// The new address names one device, as "设备ID" must: anything else would leave a sensor that
// no request reaches, and is refused before anything is sent or logged.
TEST_F(BusAddressTest, TheNewAddressIsNormalisedOrRefused) {
    struct Case {
        const char* typed;
        const char* shown;
        const char* frame; // empty: refused
    };
    // F7 and F8 stand on either side of the upper end, and 0 is below the range. An accepted text
    // is rewritten as two uppercase digits and becomes the low byte of the register value: " 5 "
    // turns into 05, and the frame carries 00 05 before its checksum 48 0C. A refused text stays
    // as typed, so 0 is not padded to 00.
    const Case cases[] = {
        {"2", "02", "01 06 00 10 00 02 09 CE"},
        {" 5 ", "05", "01 06 00 10 00 05 48 0C"},
        {"0a", "0A", "01 06 00 10 00 0A 08 08"},
        {"F7", "F7", "01 06 00 10 00 F7 C9 89"},
        {"0", "0", ""},
        {"00", "00", ""},
        {"F8", "F8", ""},
        {"FF", "FF", ""},
        {"1F3", "1F3", ""},
        {"-1", "-1", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "'");
        comm.written.clear();
        dialogs.messages.clear();
        form.Memo_MSG.Clear();
        // A marker that a refused click must leave alone; an accepted one replaces it with the
        // frame's checksum.
        tool.busAddress.Edit7.SetText("Edit7");
        tool.busAddress.Edit6.SetText(c.typed);
        // The write accepted in an earlier round gets no answer here and has to expire; otherwise
        // this click would only wait, and comm.written would stay empty.
        PassDeadline();
        UserClick(tool.busAddress.Button5);
        EXPECT_EQ(tool.busAddress.Edit6.Text(), c.shown);
        if (std::string(c.frame).empty()) {
            EXPECT_TRUE(comm.written.empty());
            EXPECT_TRUE(form.Memo_MSG.Lines().empty());
            EXPECT_EQ(tool.busAddress.Edit7.Text(), "Edit7");
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text, "新ID应为01到F7的十六进制数");
            EXPECT_EQ(dialogs.messages[0].caption, "提示");
        } else {
            ASSERT_EQ(comm.written.size(), 1u);
            EXPECT_EQ(comm.written[0], Bytes(c.frame));
            EXPECT_TRUE(dialogs.messages.empty());
        }
    }
}

// The new address is judged at the click, while a request before it is still on the line: the
// box answers the click, and nothing waits to go out.
TEST_F(BusAddressTest, AWrongNewAddressIsToldAtTheClickWhileTheLineIsBusy) {
    UserClick(tool.version.Button26);
    tool.busAddress.Edit6.SetText("F8");
    UserClick(tool.busAddress.Button5);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "新ID应为01到F7的十六进制数");
    // The answer to the version read frees the line. Had the refused address been queued, its
    // frame would go out now and make two.
    Receive("01 03 02 01 02 38 15");
    EXPECT_EQ(comm.written.size(), 1u) << "the version read alone";
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

// The code is the position of the chosen rate in the list, counted from 0: 9600 is item 3 and
// 115200 item 7. A text that is not an item has index -1, which Edit13 shows as it is while
// nothing is sent.
TEST_F(BusAddressTest, TheRateCodeIsTheItemIndex) {
    struct Case {
        const char* rate;
        const char* code;
        const char* frame; // empty: nothing sent
    };
    const Case cases[] = {{"115200", "07", "01 06 00 11 00 07 98 0D"},
                          {"9600", "03", "01 06 00 11 00 03 99 CE"},
                          {"14400", "-1", ""},
                          {"", "-1", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        comm.written.clear();
        tool.busAddress.ComboBox1.SetText(c.rate);
        PassDeadline();
        UserClick(tool.busAddress.Button6);
        EXPECT_EQ(tool.busAddress.Edit13.Text(), c.code);
        if (std::string(c.frame).empty()) {
            EXPECT_TRUE(comm.written.empty());
        } else {
            ASSERT_EQ(comm.written.size(), 1u);
            EXPECT_EQ(comm.written[0], Bytes(c.frame));
        }
    }
}

TEST_F(BusAddressTest, AnInvalidQueryTextIsReported) {
    tool.busAddress.Edit1.SetText("00 03 00 10 00 0g");
    UserClick(tool.busAddress.Button4);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "16进制输入格式有误！");
    EXPECT_EQ(dialogs.messages[0].caption, "输入错误");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(comm.written.empty());
    EXPECT_TRUE(form.Memo_MSG.Lines().empty());
    // The address is emptied even though the query text is refused, unlike with a closed port,
    // where it is kept.
    EXPECT_EQ(form.Edit3.Text(), "");
}

TEST_F(BusAddressTest, TheQueryReplySetsAllThreeAddresses) {
    struct Case {
        const char* reply;
        const char* address; // in Edit3, Edit4 and Edit9 afterwards
    };
    // The address is the low byte of the 16-bit value after the byte count: 02 00 1A gives 1A.
    const Case cases[] = {{"00 03 02 00 05 45 87", "05"},
                          {"00 03 02 00 1A 04 4F", "1A"},
                          {"01 03 02 00 05 78 47", "09"}, // another address: not the reply
                          {"00 03 02 00", "09"}};         // four bytes: not the reply
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // A frame not taken for the reply leaves its query waiting, and that query must expire
        // before this round can send its own.
        PassDeadline();
        UserClick(tool.busAddress.Button4);
        // Set after the click, because the click empties Edit3. A frame that is not the reply must
        // leave 09 in all three.
        for (Edit* edit : {&form.Edit3, &tool.busAddress.Edit4, &tool.busAddress.Edit9})
            edit->SetText("09");
        Receive(c.reply);
        for (const Edit* edit : {&form.Edit3, &tool.busAddress.Edit4, &tool.busAddress.Edit9})
            EXPECT_EQ(edit->Text(), c.address) << edit->Name();
    }
    EXPECT_EQ(form.State().ReceiveCount, 0) << "address 00 never passes the address check";
}

TEST_F(BusAddressTest, TheQueryReplyIsTheProbesWhileAScanRuns) {
    UserClick(tool.busAddress.Button4);
    form.Edit3.SetText("01");
    // The lime brush stands for a running scan. With it set, the reply that would otherwise put 05
    // in the address boxes changes none of those checked.
    form.Shape_baut.SetBrush(kLime);
    Receive("00 03 02 00 05 45 87");
    EXPECT_EQ(form.Edit3.Text(), "01");
    EXPECT_EQ(tool.busAddress.Edit4.Text(), "01");
}

// An answer that comes after the query's deadline answers nothing: the address typed since
// stays.
TEST_F(BusAddressTest, ALateQueryReplyChangesNoAddress) {
    UserClick(tool.busAddress.Button4);
    PassDeadline();
    // Typed once the query has expired. The reply below is well formed and would have set 05 in
    // time, so only its lateness keeps 07 in place.
    form.Edit3.SetText("07");
    Receive("00 03 02 00 05 45 87");
    EXPECT_EQ(form.Edit3.Text(), "07");
    EXPECT_EQ(tool.busAddress.Edit4.Text(), "01");
}

// The download's first step holds the line when the address write is clicked, and the write goes
// out once that step expires unanswered. The acknowledgement then belongs to the address write
// alone; credited to the download, it would send the next floor block.
TEST_F(BusAddressTest, AWriteAcknowledgementIsNeverTakenForAnEarlierRequest) {
    tool.floorTable.Edit63.SetText("1");
    tool.floorTable.Edit64.SetText("3");
    UserClick(tool.floorTable.Button21);
    UserClick(tool.floorDownload.Button22); // the download's first step, "20"
    tool.busAddress.Edit6.SetText("05");
    UserClick(tool.busAddress.Button5);
    EXPECT_EQ(form.Edit_CMD.Text(), "20") << "it waits for the line";
    PassDeadline();
    EXPECT_EQ(form.Edit_CMD.Text(), "");
    // Forgets the frames sent so far, so that anything recorded below was caused by the
    // acknowledgement.
    comm.written.clear();

    // A single-register write is acknowledged by the same frame sent back, here register 0010 with
    // the value 05.
    Receive("01 06 00 10 00 05 48 0C");
    EXPECT_TRUE(comm.written.empty()) << "no floor block";
    EXPECT_EQ(Panel0(), " ");
    EXPECT_EQ(form.State().ReceiveCount, 0);
}

} // namespace
} // namespace veltrano::testing

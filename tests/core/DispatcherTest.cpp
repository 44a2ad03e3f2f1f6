/*
 * Checks how a received chunk is matched to the request on the line and what it then changes in
 * the window. A test clicks a button to send a request, hands bytes to comm as if the port had
 * delivered them, and looks at the label, status panel, counter and log. The address is compared
 * first, then the function, and the code in Edit_CMD selects the decoder. The order of click and
 * reply matters: without an outstanding request a chunk is logged and has no other effect.
 */
#include "support/FormFixture.h"

namespace veltrano::testing {
namespace {

class DispatcherTest : public FormFixture {
protected:
    void Receive(const std::string& hexPairs) { comm.Receive(Bytes(hexPairs)); }

    // For tests that start from a fresh form and click once: the counter and label still have
    // their first values, and the panel holds the single blank the request put there.
    void ExpectIgnored() {
        EXPECT_EQ(form.State().ReceiveCount, 0);
        EXPECT_EQ(form.Edit76.Text(), "0");
        EXPECT_EQ(tool.version.Label58.Caption(), "0000");
        EXPECT_EQ(Panel0(), " ");
        EXPECT_EQ(LastLogLine().rfind("串口接收：", 0), 0u) << "every chunk is logged";
    }
};

TEST_F(DispatcherTest, VersionReplyIsCountedAndShown) {
    UserClick(tool.version.Button26);
    // Set after the click, since sending blanks the panel; the reply itself has to replace this
    // text.
    form.StatusBar1.SetPanel(0, "old result");
    Receive("01 03 02 01 02 38 15");

    EXPECT_EQ(tool.version.Label58.Caption(), "0102");
    EXPECT_EQ(Panel0(), "28_读取版本号成功");
    EXPECT_EQ(form.State().ReceiveCount, 1);
    EXPECT_EQ(form.Edit76.Text(), "1");
    // Each byte is logged as two hex digits and a blank, so both lines end in a blank.
    EXPECT_EQ(form.Memo_MSG.Lines(), (std::vector<std::string>{"串口发送：01 03 00 FF 00 01 B4 3A ",
                                                               "串口接收：01 03 02 01 02 38 15 "}));
}

TEST_F(DispatcherTest, VersionIsFourUppercaseDigits) {
    struct Case {
        const char* reply;
        const char* shown;
    };
    // The two data bytes are shown as hex with leading zeros kept, so 0F 0A becomes 0F0A and not
    // F0A.
    const Case cases[] = {{"01 03 02 00 00 00 00", "0000"},
                          {"01 03 02 AB CD 00 00", "ABCD"},
                          {"01 03 02 0F 0A 00 00", "0F0A"},
                          // Checksums are not verified: a wrong one decodes all the same.
                          {"01 03 02 12 34 FF FF", "1234"}};
    for (const auto& [reply, shown] : cases) {
        SCOPED_TRACE(reply);
        UserClick(tool.version.Button26);
        Receive(reply);
        EXPECT_EQ(tool.version.Label58.Caption(), shown);
    }
    // The counter runs on over the cases, and the reply with the wrong checksum is included.
    EXPECT_EQ(form.State().ReceiveCount, 4);
}

// The device refused the request: that is its answer, said as such, and no "无应答" follows.
TEST_F(DispatcherTest, AnExceptionReplyIsNamedAndEndsTheWait) {
    struct Case {
        Button* button;
        const char* reply;
        const char* shown;
    };
    // An exception reply carries the function with its high bit set, 0x83 for 03 and 0x90 for 10,
    // followed by the exception code. The text shows both in hex.
    const Case cases[] = {
        {&tool.version.Button26, "01 83 02 C0 F1", "设备拒绝请求（功能码03，异常码02）"},
        {&tool.workingParameters.Button2, "01 86 04 43 A3", "设备拒绝请求（功能码06，异常码04）"},
        {&tool.workingParameters.Button24, "01 90 01 8D C0", "设备拒绝请求（功能码10，异常码01）"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        UserClick(*c.button);
        Receive(c.reply);
        EXPECT_EQ(Panel0(), c.shown);
        EXPECT_FALSE(form.Watch().Armed());
        // If the wait were still running, the deadline would now overwrite the refusal with the
        // text for no answer.
        PassDeadline();
        EXPECT_EQ(Panel0(), c.shown) << "no \"无应答\" after it";
    }
    // Refusals do not count as received replies, in contrast to a reply that is too short to
    // decode.
    EXPECT_EQ(form.State().ReceiveCount, 0);
    EXPECT_EQ(form.Edit76.Text(), "0");
    EXPECT_EQ(tool.version.Label58.Caption(), "0000");
}

// An exception to another function is not the answer to this request.
TEST_F(DispatcherTest, AnExceptionToAnotherFunctionIsIgnored) {
    UserClick(tool.version.Button26);
    // 0x86 refuses function 06, but the version read uses 03. The wait stays armed, so the proper
    // answer can still arrive.
    Receive("01 86 02 C3 A1");
    ExpectIgnored();
    EXPECT_TRUE(form.Watch().Armed());
}

TEST_F(DispatcherTest, ReplyFromAnotherAddressIsIgnored) {
    UserClick(tool.version.Button26);
    Receive("02 03 02 01 02 00 00");
    ExpectIgnored();
}

// The reply's address is compared with the text in "设备ID", which the request has left as the
// reply carries it: a lower-case address is answered, and a changed one is not.
TEST_F(DispatcherTest, AddressIsComparedWithEdit3AsTheRequestLeftIt) {
    // Sending rewrites the field to 0A, which is why the first reply matches.
    form.Edit3.SetText("0a");
    UserClick(tool.version.Button26);
    Receive("0A 03 02 01 02 9D D4");
    EXPECT_EQ(tool.version.Label58.Caption(), "0102");
    EXPECT_EQ(form.State().ReceiveCount, 1);

    UserClick(tool.version.Button26);
    // Changed back after the request went out. The comparison is by text, so 0a no longer equals
    // the reply's 0A and the version 0304 is not shown.
    form.Edit3.SetText("0a");
    Receive("0A 03 02 03 04 1C B6");
    EXPECT_EQ(tool.version.Label58.Caption(), "0102");
    EXPECT_EQ(form.State().ReceiveCount, 1);
}

// Nothing asked, nothing answered: the chunk is logged and leaves the last outcome in view.
TEST_F(DispatcherTest, AChunkWhenNothingWasAskedIsOnlyLogged) {
    form.StatusBar1.SetPanel(0, "old result");
    Receive("01 03 02 01 02 38 15");
    EXPECT_EQ(Panel0(), "old result");
    EXPECT_EQ(form.State().ReceiveCount, 0);
    EXPECT_EQ(tool.version.Label58.Caption(), "0000");
    EXPECT_EQ(LastLogLine(), "串口接收：01 03 02 01 02 38 15 ");
}

// No text and no label follow from this reply, so the counter is the one visible sign that it was
// accepted.
TEST_F(DispatcherTest, SummaryReplyIsOnlyCounted) {
    UserClick(tool.version.Button13);
    Receive("01 03 06 00 16 00 00 00 01 00 00");
    EXPECT_EQ(form.State().ReceiveCount, 1);
    EXPECT_EQ(tool.version.Label58.Caption(), "0000");
    EXPECT_EQ(Panel0(), " ");
}

TEST_F(DispatcherTest, ShortReplyShowsTheErrorAndChangesNothingElse) {
    UserClick(tool.version.Button26);
    // The byte count announces two data bytes and one is there.
    Receive("01 03 02 01");
    EXPECT_EQ(Panel0(), " 接收数据出错，请重新配置！");
    EXPECT_EQ(tool.version.Label58.Caption(), "0000");
    EXPECT_EQ(form.State().ReceiveCount, 1) << "counted before its decoder ran";
}

// One transaction at a time: the version read waits for the summary's reply, so that reply
// is never decoded as the version.
TEST_F(DispatcherTest, AClickWhileARequestIsOnTheLineWaitsForItsReply) {
    UserClick(tool.version.Button13);
    UserClick(tool.version.Button26);
    // The second click has written nothing yet, and Edit_CMD still holds the summary's code.
    // Changing it early would send the summary's reply to the version decoder.
    ASSERT_EQ(comm.written, std::vector<TMybuf>{Bytes("01 03 00 00 00 03 05 CB")});
    EXPECT_EQ(form.Edit_CMD.Text(), "00");

    Receive("01 03 06 00 16 00 00 00 01 A9 76"); // the summary's reply
    EXPECT_EQ(tool.version.Label58.Caption(), "0000");
    // The reply itself releases the waiting request; no further click or timer is needed.
    ASSERT_EQ(comm.written.size(), 2u) << "the version read goes out once it is answered";
    EXPECT_EQ(comm.written[1], Bytes("01 03 00 FF 00 01 B4 3A"));
    EXPECT_EQ(form.Edit_CMD.Text(), "28");

    Receive("01 03 02 01 02 38 15");
    EXPECT_EQ(tool.version.Label58.Caption(), "0102");
    EXPECT_EQ(form.State().ReceiveCount, 2);
}

TEST_F(DispatcherTest, CodeThatIsNotHexShowsTheError) {
    UserClick(tool.version.Button26);
    // Changed after the click, because the request writes its own code. Address and function still
    // match, so the failure comes from reading the code.
    form.Edit_CMD.SetText("ZZ");
    Receive("01 03 02 01 02 00 00");
    EXPECT_EQ(Panel0(), " 接收数据出错，请重新配置！");
}

TEST_F(DispatcherTest, OneByteChunkFromTheDeviceShowsTheError) {
    UserClick(tool.version.Button26);
    // There is no function byte to match, so the error appears before anything is counted.
    Receive("01");
    EXPECT_EQ(Panel0(), " 接收数据出错，请重新配置！");
    EXPECT_EQ(form.State().ReceiveCount, 0);
}

TEST_F(DispatcherTest, AddressZeroRepliesGoToTheProbeOrTheIdHook) {
    std::vector<std::string> calls;
    form.Dispatcher().SetIdReplyHook([&](const TMybuf&) { calls.push_back("id"); });
    form.Dispatcher().SetProbeReplyHook([&](const TMybuf&) { calls.push_back("probe"); });
    UserClick(tool.version.Button26);
    Receive("00 03 02 00 05 00 00"); // no query was sent: no address to take
    // Ends the wait for the version, so the query below can go out at once.
    PassDeadline();

    UserClick(tool.busAddress.Button4);
    Receive("00 03 02 00 05 00 00");
    // The brush colour picks the receiver: the same bytes went to the id hook a moment ago and go
    // to the probe hook once the shape is lime.
    form.Shape_baut.SetBrush(kLime);
    Receive("00 03 02 00 05 00 00");
    Receive("00 03 02 00");       // too short for either
    Receive("00 03 02 01 05 00"); // another pattern

    EXPECT_EQ(calls, (std::vector<std::string>{"id", "probe"}));
    EXPECT_EQ(form.State().ReceiveCount, 0) << "address 00 is not Edit3";
}

// A decoder is keyed by function and code together, and the code is compared as a number, so text
// in lower case finds an entry registered in upper case.
TEST_F(DispatcherTest, DecodersAreFoundByFunctionAndHexCode) {
    int decoded = 0;
    form.Dispatcher().Register(FunctionCode::WriteSingle, "3F", [&](const TMybuf&) { ++decoded; });
    EXPECT_TRUE(form.Dispatcher().HasDecoder(FunctionCode::WriteSingle, "3F"));
    EXPECT_FALSE(form.Dispatcher().HasDecoder(FunctionCode::ReadHolding, "3F"));

    // Both replies meet the code 3f. The first has function 03, for which nothing is registered
    // under it, and is counted without being decoded.
    const std::pair<Button*, const char*> asked[] = {
        {&tool.version.Button26, "01 03 02 00 00 B8 44"}, // function 03 has no "3F" decoder
        {&tool.workingParameters.Button2, "01 06 00 02 00 00 28 0A"}};
    for (const auto& [button, reply] : asked) {
        PassDeadline();
        UserClick(*button);
        // Has to follow the click, which puts the request's own code into the field.
        form.Edit_CMD.SetText("3f"); // the same number, 63
        Receive(reply);
    }
    EXPECT_EQ(decoded, 1);
    EXPECT_EQ(form.State().ReceiveCount, 2);
}

} // namespace
} // namespace veltrano::testing

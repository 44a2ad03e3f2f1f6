#include "support/FormFixture.h"

namespace veltrano::testing {
namespace {

class DispatcherTest : public FormFixture {
protected:
    void Receive(const std::string& hexPairs) { comm.Receive(Bytes(hexPairs)); }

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
    form.StatusBar1.SetPanel(0, "old result");
    Receive("01 03 02 01 02 39 C5");

    EXPECT_EQ(tool.version.Label58.Caption(), "0102");
    EXPECT_EQ(Panel0(), "28_读取版本号成功");
    EXPECT_EQ(form.State().ReceiveCount, 1);
    EXPECT_EQ(form.Edit76.Text(), "1");
    EXPECT_EQ(form.Memo_MSG.Lines(), (std::vector<std::string>{"串口发送：01 03 00 FF 00 01 B4 3A ",
                                                               "串口接收：01 03 02 01 02 39 C5 "}));
}

TEST_F(DispatcherTest, VersionIsFourUppercaseDigits) {
    struct Case {
        const char* reply;
        const char* shown;
    };
    const Case cases[] = {{"01 03 02 00 00 00 00", "0000"},
                          {"01 03 02 AB CD 00 00", "ABCD"},
                          {"01 03 02 0F 0A 00 00", "0F0A"},
                          // Checksums are not verified: a wrong one decodes all the same.
                          {"01 03 02 12 34 FF FF", "1234"}};
    UserClick(tool.version.Button26);
    for (const auto& [reply, shown] : cases) {
        SCOPED_TRACE(reply);
        Receive(reply);
        EXPECT_EQ(tool.version.Label58.Caption(), shown);
    }
    EXPECT_EQ(form.State().ReceiveCount, 4);
}

TEST_F(DispatcherTest, ExceptionReplyIsLoggedButNotCounted) {
    UserClick(tool.version.Button26);
    Receive("01 83 02 C0 F1");
    ExpectIgnored();
}

TEST_F(DispatcherTest, ReplyFromAnotherAddressIsIgnored) {
    UserClick(tool.version.Button26);
    Receive("02 03 02 01 02 00 00");
    ExpectIgnored();
}

// The reply's address is compared with the text in "设备ID", which the request has left as the
// reply carries it: a lower-case address is answered, and a changed one is not.
TEST_F(DispatcherTest, AddressIsComparedWithEdit3AsTheRequestLeftIt) {
    form.Edit3.SetText("0a");
    UserClick(tool.version.Button26);
    Receive("0A 03 02 01 02 9D D4");
    EXPECT_EQ(tool.version.Label58.Caption(), "0102");
    EXPECT_EQ(form.State().ReceiveCount, 1);

    UserClick(tool.version.Button26);
    form.Edit3.SetText("0a");
    Receive("0A 03 02 03 04 1C B6");
    EXPECT_EQ(tool.version.Label58.Caption(), "0102");
    EXPECT_EQ(form.State().ReceiveCount, 1);
}

TEST_F(DispatcherTest, NoOutstandingCodeMeansNoReplyIsTaken) {
    Receive("01 03 02 01 02 00 00");
    ExpectIgnored();
}

TEST_F(DispatcherTest, SummaryReplyIsOnlyCounted) {
    UserClick(tool.version.Button13);
    Receive("01 03 06 00 16 00 00 00 01 00 00");
    EXPECT_EQ(form.State().ReceiveCount, 1);
    EXPECT_EQ(tool.version.Label58.Caption(), "0000");
    EXPECT_EQ(Panel0(), " ");
}

TEST_F(DispatcherTest, ShortReplyShowsTheErrorAndChangesNothingElse) {
    UserClick(tool.version.Button26);
    Receive("01 03 02 01");
    EXPECT_EQ(Panel0(), " 接收数据出错，请重新配置！");
    EXPECT_EQ(tool.version.Label58.Caption(), "0000");
    EXPECT_EQ(form.State().ReceiveCount, 1) << "counted before its decoder ran";
}

TEST_F(DispatcherTest, LateReplyIsDecodedUnderTheNewerCode) {
    UserClick(tool.version.Button13);
    UserClick(tool.version.Button26);
    Receive("01 03 06 00 16 00 00 00 01 00 00"); // the summary's reply, after the version read
    EXPECT_EQ(tool.version.Label58.Caption(), "0016");
    EXPECT_EQ(Panel0(), "28_读取版本号成功");
}

TEST_F(DispatcherTest, CodeThatIsNotHexShowsTheError) {
    form.Edit_CMD.SetText("ZZ");
    Receive("01 03 02 01 02 00 00");
    EXPECT_EQ(Panel0(), " 接收数据出错，请重新配置！");
}

TEST_F(DispatcherTest, OneByteChunkFromTheDeviceShowsTheError) {
    UserClick(tool.version.Button26);
    Receive("01");
    EXPECT_EQ(Panel0(), " 接收数据出错，请重新配置！");
    EXPECT_EQ(form.State().ReceiveCount, 0);
}

TEST_F(DispatcherTest, AddressZeroRepliesGoToTheProbeOrTheIdHook) {
    std::vector<std::string> calls;
    form.Dispatcher().SetIdReplyHook([&](const TMybuf&) { calls.push_back("id"); });
    form.Dispatcher().SetProbeReplyHook([&](const TMybuf&) { calls.push_back("probe"); });
    UserClick(tool.version.Button26);

    Receive("00 03 02 00 05 00 00");
    form.Shape_baut.SetBrush(kLime);
    Receive("00 03 02 00 05 00 00");
    Receive("00 03 02 00");       // too short for either
    Receive("00 03 02 01 05 00"); // another pattern

    EXPECT_EQ(calls, (std::vector<std::string>{"id", "probe"}));
    EXPECT_EQ(form.State().ReceiveCount, 0) << "address 00 is not Edit3";
}

TEST_F(DispatcherTest, DecodersAreFoundByFunctionAndHexCode) {
    int decoded = 0;
    form.Dispatcher().Register(FunctionCode::WriteSingle, "3F", [&](const TMybuf&) { ++decoded; });
    EXPECT_TRUE(form.Dispatcher().HasDecoder(FunctionCode::WriteSingle, "3F"));
    EXPECT_FALSE(form.Dispatcher().HasDecoder(FunctionCode::ReadHolding, "3F"));

    form.Edit_CMD.SetText("3f");     // the same number, 63
    Receive("01 03 02 00 00 00 00"); // function 03 has no "3F" decoder
    Receive("01 06 00 07 00 01 00 00");
    EXPECT_EQ(decoded, 1);
    EXPECT_EQ(form.State().ReceiveCount, 2);
}

} // namespace
} // namespace veltrano::testing

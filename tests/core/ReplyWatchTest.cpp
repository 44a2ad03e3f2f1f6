#include "support/FormFixture.h"
#include "support/StatusReplies.h"

namespace veltrano::testing {
namespace {

class ReplyWatchTest : public FormFixture {
protected:
    ReplyWatchTest() { comm.baudRate = 9600; }

    ReplyWatch& Watch() { return form.Watch(); }
    // The deadline has passed, as the timer's driver tells it.
    void Expire() {
        form.RunEvent([&] { Watch().Clock().Tick(); });
    }
};

// The request and the longest reply at 10 bits a byte, the 300 ms that end a chunk, and a
// second: 69 bytes of status read at 9600 bit/s take 71.9 ms on the line.
TEST_F(ReplyWatchTest, TheDeadlineFollowsTheRateAndTheLongestReply) {
    struct Case {
        std::size_t request;
        std::size_t reply;
        int rate;
        int deadline;
    };
    for (const auto& c : {Case{8, 61, 9600, 1372}, Case{8, 7, 9600, 1316}, Case{8, 8, 1200, 1434},
                          Case{209, 8, 1200, 3109}, Case{8, 205, 115200, 1319}}) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(ReplyDeadlineMs(c.request, c.reply, c.rate), c.deadline);
    }
}

TEST_F(ReplyWatchTest, AnUnansweredRequestSaysNoReplyAtItsDeadline) {
    UserClick(tool.liveStatus.Button7);
    ASSERT_TRUE(Watch().Armed());
    EXPECT_EQ(Watch().Clock().Interval(), 1372);
    EXPECT_EQ(Panel0(), "");

    Expire();
    EXPECT_EQ(Panel0(), "无应答（地址01，9600）");
    EXPECT_FALSE(Watch().Armed()) << "said once per unanswered request";
    Expire();
    EXPECT_EQ(Panel0(), "无应答（地址01，9600）");
}

// The address and the rate that were in use, whatever the window shows by then.
TEST_F(ReplyWatchTest, TheTextNamesTheAddressAndRateTheRequestWentOutWith) {
    comm.baudRate = 19200;
    form.Edit3.SetText("0a");
    UserClick(tool.version.Button26);
    form.Edit3.SetText("01");
    comm.baudRate = 9600;
    Expire();
    EXPECT_EQ(Panel0(), "无应答（地址0A，19200）");
}

// Polling asks every second, sooner than a status reply's deadline: a tick while a request is
// on the line is skipped, so the deadline is not put off and a pulled cable shows.
TEST_F(ReplyWatchTest, LaterRequestsDoNotPutTheDeadlineOff) {
    UserClick(tool.version.Button26);
    EXPECT_EQ(Watch().Clock().Interval(), 1316);
    UserClick(tool.liveStatus.Button1);
    form.RunEvent([&] { tool.liveStatus.Timer5.Tick(); });
    EXPECT_EQ(comm.written.size(), 1u);
    EXPECT_EQ(Watch().Clock().Interval(), 1316);
    EXPECT_TRUE(Watch().Armed());
}

TEST_F(ReplyWatchTest, AnAnswerOfTheDeviceAskedDisarmsIt) {
    UserClick(tool.version.Button26);
    comm.Receive(Bytes("02 03 02 01 02 7C 15"));    // another device
    comm.Receive(Bytes("01 06 00 07 00 01 F9 CB")); // an answer to a write, not to this read
    EXPECT_TRUE(Watch().Armed());
    comm.Receive(Bytes("01 03 02 01 02 38 15"));
    EXPECT_FALSE(Watch().Armed());
    EXPECT_EQ(Panel0(), "28_读取版本号成功");

    UserClick(tool.version.Button26);
    comm.Receive(Bytes("01 83 02 C0 F1")); // a refusal is an answer too
    EXPECT_FALSE(Watch().Armed());
}

// The floor download's next block goes out from inside the acknowledgement of the one before:
// the acknowledgement ends the watch of its block, the next block starts its own.
TEST_F(ReplyWatchTest, AChainedRequestIsWatchedInTurn) {
    tool.floorTable.Edit63.SetText("-1");
    tool.floorTable.Edit64.SetText("2");
    UserClick(tool.floorTable.Button21);
    UserClick(tool.floorDownload.Button22);
    EXPECT_EQ(Watch().Clock().Interval(), 1317);
    comm.Receive(Bytes("01 06 00 00 00 03 C9 CB"));
    ASSERT_EQ(comm.written.size(), 2u);
    EXPECT_TRUE(Watch().Armed());
    EXPECT_EQ(Watch().Clock().Interval(), 1324) << "15 bytes of display floors, 8 of echo";
}

// A fixed-text request holds the line until something answers it or its deadline passes, but
// its silence is not reported: the address query's answer comes from whoever is on the line.
TEST_F(ReplyWatchTest, FixedTextRequestsHoldTheLineQuietly) {
    UserClick(tool.busAddress.Button4);
    EXPECT_TRUE(Watch().Armed());
    EXPECT_EQ(Watch().Clock().Interval(), 1317) << "8 bytes out, at most 8 back";
    Expire();
    EXPECT_EQ(Panel0(), "");
    UserClick(tool.busAddress.Button6);
    comm.Receive(Bytes("01 06 00 11 00 03 99 CE"));
    EXPECT_FALSE(Watch().Armed());
    EXPECT_EQ(form.State().ReceiveCount, 0);
}

TEST_F(ReplyWatchTest, RequestsThatDoNotGoOutAreNotWatched) {
    comm.open = false;
    UserClick(tool.liveStatus.Button7);
    UserClick(tool.busAddress.Button4);
    EXPECT_FALSE(Watch().Armed());
}

TEST_F(ReplyWatchTest, ClosingThePortEndsTheWait) {
    UserClick(tool.liveStatus.Button7);
    form.btn_Com.SetCaption("关闭串口");
    UserClick(form.btn_Com);
    EXPECT_FALSE(Watch().Armed());

    comm.open = true;
    UserClick(tool.liveStatus.Button7);
    comm.LoseDevice();
    EXPECT_FALSE(Watch().Armed());
}

// The values stay, drawn as stale, until a status reply is decoded again; a reply that comes
// after the deadline is handled as any other.
TEST_F(ReplyWatchTest, LiveValuesAreStaleUntilTheNextStatusReply) {
    const std::vector<Control*> values = {
        &tool.liveStatus.Label2,    &tool.liveStatus.Label34,   &tool.liveStatus.Label6,
        &tool.liveStatus.Label57,   &tool.liveStatus.Label55,   &tool.liveStatus.Label27,
        &tool.liveStatus.Label37,   &tool.liveStatus.Label39,   &tool.liveStatus.Label41,
        &tool.liveStatus.Label43,   &tool.liveStatus.Label45,   &tool.liveStatus.Label47,
        &tool.liveStatus.Label61,   &tool.liveStatus.Label62,   &tool.liveStatus.CheckBox6,
        &tool.liveStatus.CheckBox7, &tool.liveStatus.CheckBox8, &tool.liveStatus.CheckBox9};
    const auto stale = [&] {
        return std::count_if(values.begin(), values.end(),
                             [](const Control* value) { return value->Stale(); });
    };

    UserClick(tool.version.Button26);
    Expire();
    EXPECT_EQ(stale(), static_cast<long>(values.size()));
    EXPECT_EQ(tool.liveStatus.Label2.Caption(), "88") << "the values stay";
    EXPECT_FALSE(tool.liveStatus.Shape2.Stale());
    EXPECT_FALSE(tool.workingParameters.ComboBox3.Stale());

    UserClick(tool.version.Button26);
    comm.Receive(Bytes("01 03 02 01 02 38 15"));
    EXPECT_EQ(tool.version.Label58.Caption(), "0102");
    EXPECT_EQ(stale(), static_cast<long>(values.size())) << "only a status reply is news of them";

    UserClick(tool.liveStatus.Button7);
    TMybuf status = {0x01, 0x03, 0x38};
    status.resize(59, 0x00);
    comm.Receive(Sealed(status));
    EXPECT_EQ(Panel0(), "读取当前状态成功");
    EXPECT_EQ(stale(), 0);
    EXPECT_EQ(tool.liveStatus.Label2.Caption(), "0");
}

TEST_F(ReplyWatchTest, ThePollingRequestsOfAPulledCableSayNoReply) {
    UserClick(tool.liveStatus.Button1);
    const auto tick = [&] { form.RunEvent([&] { tool.liveStatus.Timer5.Tick(); }); };
    tick();
    tick(); // skipped: the first is still on the line
    Expire();
    EXPECT_EQ(Panel0(), "无应答（地址01，9600）");
    tick();
    EXPECT_TRUE(Watch().Armed()) << "the next unanswered request is watched again";
    EXPECT_EQ(std::count(comm.written.begin(), comm.written.end(), Bytes(kStatusRequest)), 2);
}

} // namespace
} // namespace veltrano::testing

// Every status reply the live status group shows becomes one sample; nothing else does.
#include "support/FormFixture.h"

#include <map>

namespace veltrano::testing {
namespace {

constexpr std::int64_t kStart = 1'800'000'000'000;

// A status reply from address 01 whose registers 3 to 30 hold the values given (0 otherwise).
TMybuf StatusReply(const std::map<int, std::uint16_t>& registers) {
    // The byte count 0x38 is 56, two bytes for each of the 28 registers from 3 to 30. It must
    // follow the loop's range: a register more or less makes the header disagree with the data.
    TMybuf frame = {0x01, 0x03, 0x38};
    for (int reg = 3; reg <= 30; ++reg) {
        const auto found = registers.find(reg);
        const std::uint16_t value = found != registers.end() ? found->second : 0;
        // Registers travel high byte first, so 0xFFFB goes out as FF FB.
        frame.push_back(static_cast<std::uint8_t>(value >> 8));
        frame.push_back(static_cast<std::uint8_t>(value & 0xFF));
    }
    return Sealed(frame);
}

// Going up at 1.5 m/s past 51.5 m, floor -2, doors closed.
const std::map<int, std::uint16_t> kRide = {{3, 1},       {4, 0xFE},  {5, 3},    {8, 0x0101},
                                            {18, 0xFFFB}, {20, 1234}, {21, 150}, {22, 515},
                                            {24, 0xFFF6}, {26, 98},   {28, 112}, {29, 85}};

// Puts the recorder on a clock that the tests set by hand and counts its Recorded signals, so a
// test can check both the stored samples and the announcements.
class CurveRecorderTest : public FormFixture {
protected:
    CurveRecorderTest() {
        // The lambda reads now at each call, so assigning to now moves the recorder's time.
        recorder.SetClock([this] { return now; });
        recorder.Recorded.Connect([this](const Sample&) { ++recorded; });
    }

    // The click has to come first: a reply is taken as the answer to an outstanding request, and
    // without one it leaves no sample.
    void ReceiveStatus(const TMybuf& reply) {
        UserClick(tool.liveStatus.Button7);
        comm.Receive(reply);
    }

    // Must stay above samples, which is initialised from it. Both are references, so samples shows
    // the store as it is after each reply.
    CurveRecorder& recorder = tool.liveCurves;
    const SampleStore& samples = recorder.Samples();
    std::int64_t now = kStart;
    int recorded = 0;
};

TEST_F(CurveRecorderTest, DecodedReplyMakesOneSampleOfItsValues) {
    ReceiveStatus(StatusReply(kRide));
    ASSERT_EQ(samples.Size(), 1u);
    EXPECT_EQ(recorded, 1);
    const Sample& sample = samples.Newest();
    EXPECT_EQ(sample.timeMs, kStart);
    EXPECT_EQ(sample.reading, ReadStatusBlock(StatusReply(kRide)));
    // Register 22 holds 515 for 51.5. The other scales show the same way: 150 gives speed 1.5,
    // 1234 gives vibration 1.234, 0xFFF6 (-10) gives acceleration -1.
    EXPECT_EQ(Value(sample, Curve::Height), 51.5);
    EXPECT_EQ(Value(sample, Curve::Speed), 1.5);
    // Register 4 holds 0x00FE, which is 254 as a 16-bit value; -2 results from taking the low byte
    // as signed, 254 - 256.
    EXPECT_EQ(Value(sample, Curve::Floor), -2);
    EXPECT_EQ(Value(sample, Curve::AccelerationX), -1);
    EXPECT_EQ(Value(sample, Curve::Vibration), 1.234);
    EXPECT_EQ(Value(sample, Curve::Pitch), -5);
    // What the window shows is what was kept.
    EXPECT_EQ(tool.liveStatus.Label55.Caption(), "51.5");

    now += 1000;
    ReceiveStatus(StatusReply({{22, 530}}));
    ASSERT_EQ(samples.Size(), 2u);
    EXPECT_EQ(samples.Newest().timeMs, kStart + 1000);
    EXPECT_EQ(Value(samples.Newest(), Curve::Height), 53);
}

TEST_F(CurveRecorderTest, ReplyThatFailsAnyCheckMakesNoSample) {
    TMybuf shortReply = StatusReply(kRide);
    // The three header bytes and 56 data bytes make 59, so at 58 the last register has lost its
    // low byte.
    shortReply.resize(58);
    TMybuf otherAddress = StatusReply(kRide);
    otherAddress[0] = 0x02;
    struct Case {
        const char* what;
        std::function<void()> send;
        TMybuf reply;
    };
    // The send step decides what is outstanding when the reply arrives. In the last three cases
    // the frame itself is good and just the moment is wrong.
    const Case cases[] = {
        {"cut short", [&] { UserClick(tool.liveStatus.Button7); }, shortReply},
        {"another device", [&] { UserClick(tool.liveStatus.Button7); }, otherAddress},
        {"exception reply", [&] { UserClick(tool.liveStatus.Button7); }, Sealed(Bytes("01 83 02"))},
        {"another request outstanding", [&] { UserClick(tool.version.Button26); },
         StatusReply(kRide)},
        {"nothing outstanding", [&] { form.Edit_CMD.SetText(""); }, StatusReply(kRide)},
        {"after the deadline", [&] { UserClick(tool.liveStatus.Button7), PassDeadline(); },
         StatusReply(kRide)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Ends a wait the case before may have left open; otherwise the next click would be held
        // back behind that request.
        PassDeadline();
        c.send();
        comm.Receive(c.reply);
        EXPECT_EQ(samples.Size(), 0u);
        EXPECT_EQ(recorded, 0);
    }
}

TEST_F(CurveRecorderTest, SamplesStayInOrderWhenTheClockIsSetBack) {
    ReceiveStatus(StatusReply(kRide));
    // One hour back. The second sample is then stamped with the time of the one before it, kStart,
    // so times in the store do not decrease.
    now -= 3'600'000;
    ReceiveStatus(StatusReply(kRide));
    now = kStart + 2000;
    ReceiveStatus(StatusReply(kRide));
    ASSERT_EQ(samples.Size(), 3u);
    EXPECT_EQ(samples[1].timeMs, kStart);
    EXPECT_EQ(samples[2].timeMs, kStart + 2000);
}

// Fed straight through the live status signal: a week at 1 Hz is a lot of replies.
TEST_F(CurveRecorderTest, KeepsAWeekAndLetsOlderSamplesGo) {
    const StatusReading reading = ReadStatusBlock(StatusReply(kRide));
    constexpr std::int64_t kWeek = 7LL * 24 * 3600;
    // Both ends are included, which gives 604801 samples spanning exactly one week.
    for (std::int64_t second = 0; second <= kWeek; ++second) {
        now = kStart + second * 1000;
        tool.liveStatus.ReadingShown.Emit(reading);
    }
    EXPECT_EQ(samples.Size(), static_cast<std::size_t>(kWeek + 1)) << "a week is kept whole";
    // Two chunks beyond the week are enough to see old samples go, whatever the position inside a
    // chunk at which the week ended.
    for (std::int64_t second = 1; second <= 2 * std::int64_t{SampleStore::kChunkSize}; ++second) {
        now = kStart + (kWeek + second) * 1000;
        tool.liveStatus.ReadingShown.Emit(reading);
    }
    // At least the first kChunkSize samples are gone, while the next check makes sure that not too
    // much went: the oldest sample still reaches back the full kKeptForMs.
    EXPECT_GE(samples.Oldest().timeMs, kStart + SampleStore::kChunkSize * 1000);
    EXPECT_LE(samples.Oldest().timeMs, now - CurveRecorder::kKeptForMs);
}

TEST_F(CurveRecorderTest, ClearForgetsEverySample) {
    int cleared = 0;
    recorder.Cleared.Connect([&] { ++cleared; });
    ReceiveStatus(StatusReply(kRide));
    recorder.Clear();
    EXPECT_TRUE(samples.Empty());
    EXPECT_EQ(cleared, 1);
    // Clearing leaves the recorder connected, so the next reply starts a new series.
    ReceiveStatus(StatusReply(kRide));
    EXPECT_EQ(samples.Size(), 1u);
}

} // namespace
} // namespace veltrano::testing

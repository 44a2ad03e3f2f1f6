/*
 * Exercises the fault injector by itself, with no line or clock: a turn is taken, then Shape turns
 * one sealed reply into a list of chunks, each with the pause that comes before it. An empty list
 * means that nothing is sent. TakeTurn comes first because it counts the replies and says whether
 * this one is faulty, and Shape is handed that answer.
 */
#include "sim/Faults.h"
#include "sim/RtuCrc.h"
#include "sim/tests/FrameBuilder.h"

#include <gtest/gtest.h>

namespace sensorsim {
namespace {

using std::chrono::milliseconds;
using veltrano::TMybuf;

const TMybuf kReply = test::Sealed({0x01, 0x03, 0x02, 0x01, 0x02});
constexpr milliseconds kTurnaround{5};

// An interval of 1 makes the very first reply faulty, so one turn is enough. A delay of 0 selects
// the kind's own default, as the Split and Slow tests show.
std::vector<TimedChunk> ShapeOnce(FaultKind kind, milliseconds delay = milliseconds(0)) {
    FaultInjector faults({kind, delay, 1}, 1);
    const bool faulty = faults.TakeTurn();
    return faults.Shape(kReply, faulty, kTurnaround);
}

TEST(FaultsTest, NoFaultSendsTheReplyAfterTheTurnaround) {
    const auto chunks = ShapeOnce(FaultKind::None);
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].pause, kTurnaround);
    EXPECT_EQ(chunks[0].bytes, kReply);
}

TEST(FaultsTest, SplitCutsTheReplyByAPauseFarLongerThanTheChunkGap) {
    const auto chunks = ShapeOnce(FaultKind::Split);
    ASSERT_EQ(chunks.size(), 2u);
    // The tool's gap is 300 ms; a stall of several hundred milliseconds must not join the halves.
    EXPECT_GE(chunks[1].pause, milliseconds(1000));
    TMybuf joined = chunks[0].bytes;
    joined.insert(joined.end(), chunks[1].bytes.begin(), chunks[1].bytes.end());
    EXPECT_EQ(joined, kReply);
    // A delay other than 0 replaces the default pause, even when it is shorter.
    EXPECT_EQ(ShapeOnce(FaultKind::Split, milliseconds(700))[1].pause, milliseconds(700));
}

TEST(FaultsTest, BadCrcSpoilsOnlyTheChecksum) {
    const auto chunks = ShapeOnce(FaultKind::BadCrc);
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_FALSE(HasValidCrc(chunks[0].bytes));
    // Leaves out the last two bytes, which hold the CRC; 01 03 02 01 02 must arrive unchanged.
    EXPECT_TRUE(std::equal(kReply.begin(), kReply.end() - 2, chunks[0].bytes.begin()));
}

TEST(FaultsTest, SilentSendsNothing) {
    EXPECT_TRUE(ShapeOnce(FaultKind::Silent).empty());
}

TEST(FaultsTest, NoisePrecedesTheReply) {
    const auto chunks = ShapeOnce(FaultKind::Noise);
    ASSERT_EQ(chunks.size(), 1u);
    // Has to hold before the next check, which walks back kReply.size() bytes from the end of the
    // chunk.
    ASSERT_GT(chunks[0].bytes.size(), kReply.size());
    EXPECT_TRUE(std::equal(kReply.rbegin(), kReply.rend(), chunks[0].bytes.rbegin()));
}

// With every second reply faulty, 14 replies give 7 faults: six kinds once each, then Split again.
// The healthy replies in between do not use up a kind. Kind() is read after TakeTurn and names the
// kind of that turn, not Mixed.
TEST(FaultsTest, MixedTakesEachKindInTurnOnTheFaultyReplies) {
    FaultInjector faults({FaultKind::Mixed, milliseconds(0), 2}, 1);
    std::vector<FaultKind> kinds;
    for (int reply = 0; reply < 14; ++reply)
        if (faults.TakeTurn())
            kinds.push_back(faults.Kind());
    EXPECT_EQ(kinds, (std::vector<FaultKind>{FaultKind::Split, FaultKind::BadCrc, FaultKind::Silent,
                                             FaultKind::Exception, FaultKind::Noise,
                                             FaultKind::Slow, FaultKind::Split}));
    EXPECT_EQ(ParseFaultKind("mixed"), FaultKind::Mixed);
}

TEST(FaultsTest, SlowDelaysTheReply) {
    const auto chunks = ShapeOnce(FaultKind::Slow);
    ASSERT_EQ(chunks.size(), 1u);
    // The default of 800 ms is added to the turnaround, 805 ms in all.
    EXPECT_EQ(chunks[0].pause, kTurnaround + milliseconds(800));
}

TEST(FaultsTest, EveryNthReplyIsFaulty) {
    FaultInjector faults({FaultKind::Silent, milliseconds(0), 3}, 1);
    std::vector<bool> turns;
    for (int i = 0; i < 6; ++i)
        turns.push_back(faults.TakeTurn());
    EXPECT_EQ(turns, (std::vector<bool>{false, false, true, false, false, true}));
}

TEST(FaultsTest, KindsHaveCommandLineNames) {
    EXPECT_EQ(ParseFaultKind("bad-crc"), FaultKind::BadCrc);
    EXPECT_EQ(FaultKindName(FaultKind::Exception), "exception");
    EXPECT_FALSE(ParseFaultKind("loud"));
}

} // namespace
} // namespace sensorsim

/*
 * Feeds the framer bytes in awkward pieces and checks which frames come out. Push adds bytes,
 * NextFrame hands out one complete frame or nothing, and TakeAtSilence settles what is left once
 * the line has gone quiet.
 */
#include "sim/RtuFramer.h"
#include "sim/tests/FrameBuilder.h"

#include <gtest/gtest.h>

namespace sensorsim {
namespace {

using test::Sealed;
using veltrano::TMybuf;

const TMybuf kVersionRead{0x01, 0x03, 0x00, 0xFF, 0x00, 0x01, 0xB4, 0x3A};

TEST(RtuFramerTest, TakesAFrameOnceItIsComplete) {
    RtuFramer framer;
    framer.Push(std::span(kVersionRead).first(5));
    EXPECT_FALSE(framer.NextFrame());
    framer.Push(std::span(kVersionRead).subspan(5));
    EXPECT_EQ(framer.NextFrame(), kVersionRead);
    EXPECT_FALSE(framer.HasPendingBytes());
}

TEST(RtuFramerTest, SplitsFramesThatArriveTogether) {
    const TMybuf write = Sealed({0x01, 0x10, 0x00, 0x20, 0x00, 0x02, 0x04, 0xFF, 0xFE, 0x00, 0x01});
    TMybuf both = write;
    both.insert(both.end(), kVersionRead.begin(), kVersionRead.end());
    RtuFramer framer;
    // The seventh byte is the count, 4, which fixes the length at 7 + 4 + 2 = 13, so six bytes are
    // still to come.
    framer.Push(std::span(both).first(7)); // byte count just arrived
    EXPECT_FALSE(framer.NextFrame());
    framer.Push(std::span(both).subspan(7));
    EXPECT_EQ(framer.NextFrame(), write);
    EXPECT_EQ(framer.NextFrame(), kVersionRead);
}

// After 0x55, the bytes 01 03 A7 look like the start of an eight-byte read, which would swallow
// the first five bytes of the real one. The search has to resume inside that false start.
TEST(RtuFramerTest, ResynchronisesAfterNoise) {
    TMybuf noisy{0x55, 0x01, 0x03, 0xA7};
    noisy.insert(noisy.end(), kVersionRead.begin(), kVersionRead.end());
    RtuFramer framer;
    framer.Push(noisy);
    EXPECT_EQ(framer.NextFrame(), kVersionRead);
}

TEST(RtuFramerTest, DropsAFrameWithABadChecksum) {
    TMybuf bad = kVersionRead;
    bad.back() ^= 1;
    RtuFramer framer;
    framer.Push(bad);
    EXPECT_FALSE(framer.NextFrame());
    EXPECT_FALSE(framer.TakeAtSilence());
    EXPECT_FALSE(framer.HasPendingBytes());
}

TEST(RtuFramerTest, FrameOfUnknownLengthEndsWithSilence) {
    const TMybuf unknown = Sealed({0x01, 0x2B, 0x0E, 0x01, 0x00});
    RtuFramer framer;
    framer.Push(unknown);
    // Nothing comes out although the CRC is right: only silence marks the end of this frame.
    EXPECT_FALSE(framer.NextFrame());
    EXPECT_EQ(framer.TakeAtSilence(), unknown);
}

TEST(RtuFramerTest, SilenceDiscardsAPartialFrame) {
    RtuFramer framer;
    framer.Push(std::span(kVersionRead).first(4));
    EXPECT_FALSE(framer.TakeAtSilence());
    framer.Push(kVersionRead);
    EXPECT_EQ(framer.NextFrame(), kVersionRead);
}

} // namespace
} // namespace sensorsim

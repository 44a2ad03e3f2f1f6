/*
 * Checks how a raw status reply becomes a StatusReading: the place and sign of each field, the
 * floor byte's conversion, and the length below which nothing is read.
 */
#include "link/StatusBlock.h"
#include "support/Fakes.h"
#include "support/StatusReplies.h"

#include <gtest/gtest.h>

namespace veltrano::testing {
namespace {

// The documented status reply: every field where the sensor puts it.
TEST(StatusBlockTest, ReadsTheDocumentedReply) {
    const TMybuf reply = Bytes(kExampleStatus);
    const StatusReading reading = ReadStatusBlock(reply);
    EXPECT_EQ(reading.direction, 1);
    EXPECT_EQ(reading.CurrentFloor(), -2);
    EXPECT_EQ(reading.physicalFloor, 3);
    EXPECT_EQ(reading.displayMode, 1);
    EXPECT_TRUE(reading.baseCalibrated);
    EXPECT_TRUE(reading.floorsCalibrated);
    EXPECT_EQ(reading.pitch, -5);
    EXPECT_EQ(reading.roll, 7);
    // Values such as 1234 (04D2) and 515 (0203) do not fit in one byte, so they show that both
    // bytes of a register are used; the negative ones show that the sign is kept.
    EXPECT_EQ(reading.vibration, 1234);
    EXPECT_EQ(reading.speed, 150);
    EXPECT_EQ(reading.height, 515);
    EXPECT_TRUE(reading.stuck);
    EXPECT_EQ(reading.accelerationX, -10);
    EXPECT_EQ(reading.accelerationY, 5);
    EXPECT_EQ(reading.accelerationZ, 98);
    EXPECT_FALSE(reading.limit);
    EXPECT_EQ(reading.accelerationMax, 112);
    EXPECT_EQ(reading.accelerationMin, 85);
    EXPECT_TRUE(reading.DoorOpen());
}

TEST(StatusBlockTest, FloorBytesAboveOneHundredAreBasements) {
    // 100 is the last byte taken as it is. From 101 on, 256 is subtracted: 0x65 gives 101 - 256 =
    // -155, and 0xFF gives -1.
    const std::pair<std::uint8_t, int> cases[] = {
        {0x00, 0}, {0x64, 100}, {0x65, -155}, {0xFE, -2}, {0xFF, -1}};
    for (const auto& [byte, floor] : cases)
        EXPECT_EQ(DisplayFloorOfByte(byte), floor) << int(byte);
}

// The block ends at byte 58, the door; one byte less is not a status block.
TEST(StatusBlockTest, AShortReplyReadsNothing) {
    // 59 bytes are indexes 0 to 58. All zeros are accepted, so the length alone is checked here,
    // not the address, function or checksum.
    TMybuf reply(59, 0);
    EXPECT_NO_THROW(ReadStatusBlock(reply));
    reply.pop_back();
    EXPECT_THROW(ReadStatusBlock(reply), ShortReplyError);
}

} // namespace
} // namespace veltrano::testing

#include "link/ModbusRequest.h"
#include "link/SensorRegisters.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace veltrano::testing {
namespace {

// Every request of the window as the protocol layer builds it, with the frames of the
// sensor's documentation, CRC included.
TEST(ModbusRequestTest, BuildsTheSensorsFrames) {
    struct Case {
        const char* name;
        ModbusRequest request;
        const char* frame;
    };
    const Case cases[] = {
        {"version", ReadHolding(sensor::kVersion, 1), "01 03 00 FF 00 01 B4 3A"},
        {"status block", ReadHolding(sensor::kStatusBlock, sensor::kStatusRegisters),
         "01 03 00 03 00 1C B4 03"},
        {"summary", ReadHolding(sensor::kTotalFloors, sensor::kSummaryRegisters),
         "01 03 00 00 00 03 05 CB"},
        {"detection mode", WriteSingle(sensor::kDetectionMode, 1), "01 06 00 02 00 01 E9 CA"},
        {"display mode read", ReadHolding(sensor::kDisplayMode, 1), "01 03 00 07 00 01 35 CB"},
        {"thresholds", WriteMultiple(sensor::kStuckMaximum, {15, 5}),
         "01 10 00 0A 00 02 04 00 0F 00 05 83 D0"},
        {"enables", WriteMultiple(sensor::kDoorEnable, {1, 0, 1}),
         "01 10 03 03 00 03 06 00 01 00 00 00 01 E5 CB"},
        {"enables read", ReadHolding(sensor::kDoorEnable, sensor::kDetectionEnables),
         "01 03 03 03 00 03 F5 8F"},
        {"total", WriteSingle(sensor::kTotalFloors, 3), "01 06 00 00 00 03 C9 CB"},
        {"display floors", WriteMultiple(sensor::kDisplayFloors, {0xFFFF, 1, 2}),
         "01 10 00 20 00 03 06 FF FF 00 01 00 02 37 F0"},
        {"heights", WriteMultiple(sensor::kFloorHeights, {0, 30, 30}),
         "01 10 00 90 00 03 06 00 00 00 1E 00 1E 00 F3"},
        {"heights read", ReadHolding(sensor::kFloorHeights, 3), "01 03 00 90 00 03 05 E6"},
    };
    for (const auto& [name, request, frame] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FrameBytes("01", request), Bytes(frame));
    }
}

// The address text goes into the frame text as it stands; its digits are read whatever
// their case, and anything that is not a digit fails the checksum.
TEST(ModbusRequestTest, TheAddressIsTakenAsWritten) {
    const ModbusRequest version = ReadHolding(sensor::kVersion, 1);
    EXPECT_EQ(FrameText("0a", version), "0a0300FF0001" + FrameText("0A", version).substr(12));
    EXPECT_EQ(FrameBytes("0a", version), FrameBytes("0A", version));
    EXPECT_THROW(FrameText("G1", version), std::exception);
}

TEST(ModbusRequestTest, AWriteCarriesAtMost127Values) {
    EXPECT_NO_THROW(WriteMultiple(sensor::kFloorHeights, std::vector<std::uint16_t>(127)));
    EXPECT_THROW(WriteMultiple(sensor::kFloorHeights, std::vector<std::uint16_t>(128)),
                 std::length_error);
    EXPECT_EQ(WriteMultiple(sensor::kFloorHeights, std::vector<std::uint16_t>(100))
                  .PduText()
                  .substr(6, 6),
              "0064C8");
}

// The requests the window keeps whole in its hidden edits, as the sensor's documentation
// gives them.
TEST(ModbusRequestTest, FixedTextRequestsReadAsDocumented) {
    EXPECT_EQ(AddressQueryText(), "00 03 00 10 00 01");
    EXPECT_EQ(SetAddressBodyText(), "06 00 10 00");
    EXPECT_EQ(SetBaudRateBodyText(), "06 00 11 00");
    EXPECT_EQ(BaudRateProbeText(), "00 03 00 11 00 01 D5 DE");
}

// The longest answer the sensor can give, against the reply layouts: a read's byte count and
// data between address, function and CRC; a write's echo of register and value or count.
TEST(ModbusRequestTest, LongestRepliesFollowTheReplyLayouts) {
    EXPECT_EQ(LongestReplyBytes(ReadHolding(sensor::kStatusBlock, sensor::kStatusRegisters)), 61u);
    EXPECT_EQ(LongestReplyBytes(ReadHolding(sensor::kVersion, 1)), 7u);
    EXPECT_EQ(LongestReplyBytes(ReadHolding(sensor::kFloorHeights, 100)), 205u);
    EXPECT_EQ(LongestReplyBytes(WriteSingle(sensor::kDisplayMode, 1)), 8u);
    EXPECT_EQ(
        LongestReplyBytes(WriteMultiple(sensor::kFloorHeights, std::vector<std::uint16_t>(100))),
        8u);
}

} // namespace
} // namespace veltrano::testing

/*
 * Pins down how register values are cut out of a raw Modbus reply: the caller states how many
 * registers it expects, construction fails if the reply is too short for them, and values are then
 * read by an index counted from 0.
 */
#include "link/ModbusReply.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace veltrano {
namespace {

using testing::Bytes;

TEST(HoldingRegisters, ReadsEachRegisterHighByteFirst) {
    // 01 03 06, registers 0x8000, 0x7FFF, 0xFFFF, CRC.
    const TMybuf reply = Bytes("01 03 06 80 00 7F FF FF FF 16 E1");
    const HoldingRegisters registers(reply, 3);
    struct Case {
        std::size_t k;
        std::uint16_t unsignedValue;
        std::int16_t signedValue;
    };
    // The same two bytes are read both ways: FF FF is 65535 unsigned and -1 signed.
    const Case cases[] = {{0, 0x8000, -32768}, {1, 0x7FFF, 32767}, {2, 0xFFFF, -1}};
    for (const auto& [k, unsignedValue, signedValue] : cases) {
        SCOPED_TRACE(k);
        EXPECT_EQ(registers.Unsigned(k), unsignedValue);
        EXPECT_EQ(registers.Signed(k), signedValue);
        EXPECT_EQ(registers.High(k), unsignedValue >> 8);
        EXPECT_EQ(registers.Low(k), unsignedValue & 0xFF);
    }
}

TEST(HoldingRegisters, RefusesAReplyThatEndsBeforeItsLastRegister) {
    // Two registers need 3 + 4 = 7 bytes but only 6 are here, while one needs 5. The missing
    // checksum does not matter to this class.
    const TMybuf reply = Bytes("01 03 04 00 0F 00");
    EXPECT_THROW(HoldingRegisters(reply, 2), ShortReplyError);
    EXPECT_NO_THROW(HoldingRegisters(reply, 1));
    // The byte count is not trusted: it says 4, the reply holds one whole register.
    EXPECT_EQ(HoldingRegisters(reply, 1).Unsigned(0), 0x000F);
    // With no registers expected, even a reply without its three leading bytes is accepted.
    EXPECT_NO_THROW(HoldingRegisters(TMybuf{}, 0));
}

TEST(HoldingRegisters, ARegisterOutsideTheViewIsADecoderMistake) {
    const TMybuf reply = Bytes("01 03 04 00 0F 00 05");
    const HoldingRegisters first(reply, 1);
    // The bytes 00 05 are present, yet index 1 is refused, because the limit is the count given at
    // construction.
    EXPECT_THROW(first.Unsigned(1), std::out_of_range);
}

} // namespace
} // namespace veltrano

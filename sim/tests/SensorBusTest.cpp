// Three sensors at 01, 02 and 03 sharing one line.

#include "sim/SensorBus.h"
#include "sim/ParkedCar.h"
#include "sim/tests/FrameBuilder.h"

#include <gtest/gtest.h>

#include <array>

namespace sensorsim {
namespace {

using test::Sealed;
using veltrano::TMybuf;

constexpr std::size_t kSensors = 3;

// Each test gets a fresh bus over register sets and cars that the fixture owns, so a test can look
// at a sensor both through the bus and directly in registers_.
class SensorBusTest : public ::testing::Test {
protected:
    SensorBusTest() : bus_(Sensors(), SensorBus::Clock::now()) {}

    std::vector<BusSensor> Sensors() {
        std::vector<BusSensor> sensors;
        for (std::size_t i = 0; i < kSensors; ++i)
            sensors.push_back({registers_[i], cars_[i]});
        return sensors;
    }

    // The reply of whichever sensor answers; the line change, if any, applied after it.
    TMybuf Reply(const TMybuf& request) {
        const auto sensor = bus_.Addressee(request);
        if (!sensor)
            return {};
        SlaveResponse response =
            bus_.Handle(*sensor, request, Execution::Normal, SensorBus::Clock::now());
        // Handle hands back a change of address or rate for the caller to apply. The tests that
        // move a sensor or the line depend on this step.
        if (response.lineChange)
            bus_.Apply({*sensor, *response.lineChange});
        return response.reply;
    }

    // Register `reg` of the sensor at `address`, read over the line.
    int ReadRegister(std::uint8_t address, std::uint8_t reg) {
        const TMybuf reply = Reply(Sealed({address, 0x03, 0x00, reg, 0x00, 0x01}));
        // A one-register reply has 7 bytes: address, function, byte count, two data bytes and two
        // of CRC. Silence or a shorter exception reply gives -1, which no register value can
        // equal.
        if (reply.size() != 7)
            return -1;
        // The high byte comes first: 0x00 and 0x1E give 30.
        return reply[3] << 8 | reply[4];
    }

    // The braces hold address and baud code, the last argument is the firmware version.
    std::array<SensorRegisters, kSensors> registers_{SensorRegisters({1, 3}, 0x0102),
                                                     SensorRegisters({2, 3}, 0x0102),
                                                     SensorRegisters({3, 3}, 0x0102)};
    std::array<ParkedCar, kSensors> cars_;
    // Must stay below registers_ and cars_: members are built in order of declaration, and the bus
    // is built from those two.
    SensorBus bus_;
};

const TMybuf kAddressQuery = Sealed({0x00, 0x03, 0x00, 0x10, 0x00, 0x01});

TEST_F(SensorBusTest, EachSensorAnswersTheStatusReadToItsAddress) {
    for (std::uint8_t address = 1; address <= kSensors; ++address) {
        // Reads 0x1C = 28 registers from register 3, so the reply has 3 + 56 + 2 = 61 bytes.
        const TMybuf request = Sealed({address, 0x03, 0x00, 0x03, 0x00, 0x1C});
        // Addressee gives the sensor's index, not its address: address 1 is index 0.
        EXPECT_EQ(bus_.Addressee(request), address - 1u);
        const TMybuf reply = Reply(request);
        ASSERT_EQ(reply.size(), 61u) << "address " << int(address);
        EXPECT_EQ(reply[0], address);
        // Register 0x10, the sensor's own address, is word 13 of the block.
        EXPECT_EQ(reply[3 + 2 * 13] << 8 | reply[4 + 2 * 13], address);
    }
}

TEST_F(SensorBusTest, NobodyAnswersAnAbsentAddress) {
    const TMybuf request = Sealed({0x04, 0x03, 0x00, 0x03, 0x00, 0x1C});
    EXPECT_FALSE(bus_.Addressee(request));
    EXPECT_TRUE(Reply(request).empty());
}

TEST_F(SensorBusTest, NobodyAnswersAddressZeroWhenSeveralShareTheLine) {
    EXPECT_FALSE(bus_.Addressee(kAddressQuery));
    EXPECT_FALSE(bus_.Addressee(Sealed({0x00, 0x03, 0x00, 0x11, 0x00, 0x01})));
}

TEST(SensorBusAloneTest, ASingleSensorAnswersAddressZero) {
    SensorRegisters registers({5, 3}, 0x0102);
    ParkedCar car;
    SensorBus bus({{registers, car}}, SensorBus::Clock::now());
    ASSERT_EQ(bus.Addressee(kAddressQuery), 0u);
    // The reply repeats the zero of the request; the sensor's real address, 5, is in the data.
    EXPECT_EQ(bus.Handle(0, kAddressQuery, Execution::Normal, SensorBus::Clock::now()).reply,
              Sealed({0x00, 0x03, 0x02, 0x00, 0x05}));
}

TEST_F(SensorBusTest, AWriteChangesOnlyTheSensorItNames) {
    // Stuck-floor upper threshold (register 10) and display floor of physical floor 0 (0x20).
    EXPECT_FALSE(Reply(Sealed({0x02, 0x06, 0x00, 0x0A, 0x00, 0x1E})).empty());
    EXPECT_FALSE(Reply(Sealed({0x02, 0x06, 0x00, 0x20, 0x00, 0x07})).empty());
    EXPECT_EQ(ReadRegister(2, 0x0A), 30);
    EXPECT_EQ(ReadRegister(2, 0x20), 7);
    // The neighbours still read their starting values, 15 and 0xFFFE.
    for (const std::uint8_t other : {1, 3}) {
        EXPECT_EQ(ReadRegister(other, 0x0A), 15) << "address " << int(other);
        EXPECT_EQ(ReadRegister(other, 0x20), 0xFFFE) << "address " << int(other);
    }
}

TEST_F(SensorBusTest, AnAddressWriteMovesOnlyItsSensor) {
    EXPECT_FALSE(Reply(Sealed({0x02, 0x06, 0x00, 0x10, 0x00, 0x09})).empty());
    // The acknowledged write has taken effect, so the old address is silent.
    EXPECT_EQ(ReadRegister(2, 0x10), -1);
    EXPECT_EQ(ReadRegister(9, 0x10), 9);
    // The sensor keeps its place on the bus, index 1; just the address that leads to it has
    // changed.
    EXPECT_EQ(bus_.Addressee(Sealed({0x09, 0x03, 0x00, 0x10, 0x00, 0x01})), 1u);
    EXPECT_EQ(ReadRegister(1, 0x10), 1);
    EXPECT_EQ(ReadRegister(3, 0x10), 3);
}

TEST_F(SensorBusTest, OfTwoSensorsAtOneAddressTheOneGivenFirstServes) {
    // Moves the third sensor onto address 1, which the first already holds. Index 0 then serves
    // address 1, and address 3 is left with nobody.
    EXPECT_FALSE(Reply(Sealed({0x03, 0x06, 0x00, 0x10, 0x00, 0x01})).empty());
    EXPECT_EQ(bus_.Addressee(Sealed({0x01, 0x03, 0x00, 0x10, 0x00, 0x01})), 0u);
    EXPECT_FALSE(bus_.Addressee(Sealed({0x03, 0x03, 0x00, 0x10, 0x00, 0x01})));
}

TEST_F(SensorBusTest, ARateWriteMovesTheWholeLine) {
    EXPECT_FALSE(Reply(Sealed({0x02, 0x06, 0x00, 0x11, 0x00, 0x04})).empty());
    EXPECT_EQ(bus_.BaudCode(), 4);
    for (std::size_t i = 0; i < kSensors; ++i) {
        // The new code 4 reaches the registers of all three, while each keeps its own address.
        EXPECT_EQ(registers_[i].Line(), (LineSettings{static_cast<std::uint8_t>(i + 1), 4}));
    }
}

} // namespace
} // namespace sensorsim

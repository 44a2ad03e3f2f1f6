/*
 * Decodes the reply to a read of the status block into a StatusReading. The constants pair each
 * field with its sensor register number, and At turns that number into a position in the block.
 * ReadStatusBlock first makes a HoldingRegisters view, which throws on a short reply before any
 * field is filled, then copies the values unscaled.
 */
#include "link/StatusBlock.h"

#include "link/SensorRegisters.h"

namespace veltrano {

namespace {

// Register k of the block is sensor register kStatusBlock + k.
constexpr std::size_t At(std::uint16_t reg) {
    // Register 3 becomes 0 and register 30 becomes 27, the last of the 28. A register below the
    // block would wrap to a huge index.
    return reg - sensor::kStatusBlock;
}

constexpr std::size_t kDirection = At(3);
constexpr std::size_t kCurrentFloor = At(4);
constexpr std::size_t kPhysicalFloor = At(5);
// Hides the sensor constant of the same name in this file: this one is the position 4, the other
// the register 7.
constexpr std::size_t kDisplayMode = At(sensor::kDisplayMode);
constexpr std::size_t kCalibration = At(8);
constexpr std::size_t kPitch = At(18);
constexpr std::size_t kRoll = At(19);
constexpr std::size_t kVibration = At(20);
constexpr std::size_t kSpeed = At(21);
constexpr std::size_t kHeight = At(22);
constexpr std::size_t kStuck = At(23);
constexpr std::size_t kAccelerationX = At(24);
constexpr std::size_t kAccelerationY = At(25);
constexpr std::size_t kAccelerationZ = At(26);
constexpr std::size_t kLimit = At(27);
constexpr std::size_t kAccelerationMax = At(28);
constexpr std::size_t kAccelerationMin = At(29);
constexpr std::size_t kDoor = At(30);

} // namespace

int DisplayFloorOfByte(std::uint8_t floor) {
    constexpr int kHighestFloor = 100;
    // 100 stays 100, while 255 becomes -1 and 101 becomes -155.
    return floor <= kHighestFloor ? floor : floor - 256;
}

int StatusReading::CurrentFloor() const {
    return DisplayFloorOfByte(currentFloorByte);
}

StatusReading ReadStatusBlock(std::span<const std::uint8_t> reply) {
    // Needs 3 + 2 * 28 = 59 bytes.
    const HoldingRegisters block(reply, sensor::kStatusRegisters);
    StatusReading reading;
    reading.direction = block.Low(kDirection);
    reading.currentFloorByte = block.Low(kCurrentFloor);
    reading.physicalFloor = block.Low(kPhysicalFloor);
    reading.displayMode = block.Low(kDisplayMode);
    // One register holds two flags, one in each byte; any value other than 1 reads as false.
    reading.baseCalibrated = block.High(kCalibration) == 1;
    reading.floorsCalibrated = block.Low(kCalibration) == 1;
    // Signed readings use the whole register: 0xFFF6 gives -10.
    reading.pitch = block.Signed(kPitch);
    reading.roll = block.Signed(kRoll);
    reading.vibration = block.Signed(kVibration);
    reading.speed = block.Signed(kSpeed);
    reading.height = block.Signed(kHeight);
    reading.stuck = block.Low(kStuck) == 1;
    reading.accelerationX = block.Signed(kAccelerationX);
    reading.accelerationY = block.Signed(kAccelerationY);
    reading.accelerationZ = block.Signed(kAccelerationZ);
    reading.limit = block.Low(kLimit) == 1;
    reading.accelerationMax = block.Signed(kAccelerationMax);
    reading.accelerationMin = block.Signed(kAccelerationMin);
    reading.doorByte = block.Low(kDoor);
    return reading;
}

} // namespace veltrano

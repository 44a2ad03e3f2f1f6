#pragma once

#include "link/ModbusReply.h"

#include <cstdint>
#include <span>

namespace veltrano {

// The live status block, registers 3 to 30, as the sensor reports it. Register 3 + k is
// register k of the reply; only the bytes listed here mean anything.
//
//   k  register  bytes   value
//   0   3        4       direction: 0 stop, 1 up, 2 down (low byte)
//   1   4        6       current floor, one byte (see DisplayFloorOfByte)
//   2   5        8       physical floor, 0-255
//   4   7        12      floor display mode (low byte)
//   5   8        13, 14  base-station calibrated (high byte), floors calibrated (low byte)
//  15  18        33-34   pitch angle, degrees
//  16  19        35-36   roll angle, degrees
//  17  20        37-38   vibration amplitude, 1/1000
//  18  21        39-40   speed, 0.01 m/s
//  19  22        41-42   height, 0.1 m
//  20  23        44      stuck floor (low byte)
//  21  24        45-46   X acceleration, 0.1
//  22  25        47-48   Y acceleration, 0.1
//  23  26        49-50   Z acceleration, 0.1
//  24  27        52      limit triggered (low byte)
//  25  28        53-54   largest acceleration of the last ten minutes, 0.1
//  26  29        55-56   smallest acceleration of the last ten minutes, 0.1
//  27  30        58      door: 1 open (low byte)
//
// Flags are set only by the byte value 1. The measured values are signed registers, kept
// raw here; the scale of each is below.
struct StatusReading {
    std::uint8_t direction = 0;
    std::uint8_t currentFloorByte = 0;
    std::uint8_t physicalFloor = 0;
    std::uint8_t displayMode = 0;
    bool baseCalibrated = false;
    bool floorsCalibrated = false;
    std::int16_t pitch = 0;
    std::int16_t roll = 0;
    std::int16_t vibration = 0;
    std::int16_t speed = 0;
    std::int16_t height = 0;
    bool stuck = false;
    std::int16_t accelerationX = 0;
    std::int16_t accelerationY = 0;
    std::int16_t accelerationZ = 0;
    bool limit = false;
    std::int16_t accelerationMax = 0;
    std::int16_t accelerationMin = 0;
    std::uint8_t doorByte = 0;

    static constexpr double kAngleScale = 1;
    static constexpr double kVibrationScale = 1000;
    static constexpr double kSpeedScale = 100;
    static constexpr double kHeightScale = 10;
    static constexpr double kAccelerationScale = 10;

    int CurrentFloor() const;
    bool DoorOpen() const { return doorByte == 1; }

    bool operator==(const StatusReading&) const = default;
};

// A floor travels as one byte; the sensor's buildings have at most 100 floors above ground,
// so bytes from 101 up are basement floors counted down from 256 (0xFE is -2, 0x65 is -155).
int DisplayFloorOfByte(std::uint8_t floor);

// The reading of a status reply; throws ShortReplyError when the reply does not hold the
// whole block, before anything is read.
StatusReading ReadStatusBlock(std::span<const std::uint8_t> reply);

} // namespace veltrano

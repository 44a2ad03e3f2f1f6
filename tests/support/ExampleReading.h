#pragma once

#include "link/StatusBlock.h"

namespace veltrano::testing {

// The reading of the README's example of the curves' CSV: a car going up at 1.5 m/s on the
// display floor -2, door open, stuck, every field away from zero.
inline StatusReading ExampleReading() {
    return {.direction = 1,
            .currentFloorByte = 0xFE,
            .physicalFloor = 3,
            .displayMode = 1,
            .baseCalibrated = true,
            .floorsCalibrated = true,
            .pitch = -5,
            .roll = 7,
            .vibration = 1234,
            .speed = 150,
            .height = 515,
            .stuck = true,
            .accelerationX = -10,
            .accelerationY = 5,
            .accelerationZ = 98,
            .limit = false,
            .accelerationMax = 112,
            .accelerationMin = 85,
            .doorByte = 1};
}

} // namespace veltrano::testing

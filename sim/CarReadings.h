#pragma once

namespace sensorsim {

enum class Direction { Stopped = 0, Up = 1, Down = 2 };

// What the sensor measures on the car, already in the units of its status registers.
struct CarReadings {
    Direction direction = Direction::Stopped;
    int physicalFloor = 0; // 0 is the bottom floor
    int speed = 0;         // 0.01 m/s, magnitude
    int height = 0;        // 0.1 m above physical floor 0
    int pitch = 0;         // degrees
    int roll = 0;          // degrees
    int vibration = 0;     // 0.001
    int accelX = 0;        // 0.1 m/s²
    int accelY = 0;        // 0.1 m/s²
    int accelZ = 98;       // 0.1 m/s², gravity included
    int accelMax = 98;     // largest Z of the last ten minutes
    int accelMin = 98;     // smallest Z of the last ten minutes
    bool doorOpen = false;
    bool stuck = false;
    bool limitTriggered = false;
    bool baseCalibrated = true;
    bool floorsCalibrated = true;

    bool operator==(const CarReadings&) const = default;
};

} // namespace sensorsim

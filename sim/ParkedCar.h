#pragma once

#include "sim/Car.h"

namespace sensorsim {

// The instant a frozen car is caught in: travelling up at 1.50 m/s just as it passes physical
// floor 1, doors closed, both calibrations done, no stuck floor, no limit.
inline constexpr CarReadings kFrozenReadings{.direction = Direction::Up,
                                             .physicalFloor = 1,
                                             .speed = 150,
                                             .height = 28,
                                             .pitch = -2,
                                             .roll = 1,
                                             .vibration = 12,
                                             .accelX = -1,
                                             .accelY = 2,
                                             .accelZ = 98,
                                             .accelMax = 104,
                                             .accelMin = 92};

// A car that stays in that instant, for tests. Only the height and the floor follow the floor
// table in force.
class ParkedCar : public Car {
public:
    void Advance(std::chrono::milliseconds elapsed, const FloorPlan& plan) override;
    CarReadings Readings() const override { return readings_; }

private:
    CarReadings readings_ = kFrozenReadings;
};

} // namespace sensorsim

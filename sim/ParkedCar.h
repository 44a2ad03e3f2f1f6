#pragma once

#include "sim/Car.h"

namespace sensorsim {

// A car frozen in one known instant, for tests: travelling up at 1.50 m/s just as it passes
// physical floor 1 (display floor -1 in the factory table), doors closed. Only the height
// and the floor follow the floor table; every other reading is constant:
// pitch -2, roll 1, vibration 12 (0.012), X -1, Y 2, Z 98 (0.1 m/s²), ten-minute extremes
// 104 and 92, both calibrations done, no stuck floor, no limit.
class ParkedCar : public Car {
public:
    static constexpr int kFloor = 1;

    ParkedCar();
    void Advance(std::chrono::milliseconds elapsed, const FloorPlan& plan) override;
    CarReadings Readings() const override { return readings_; }

private:
    CarReadings readings_;
};

} // namespace sensorsim

#include "sim/ParkedCar.h"

#include <algorithm>

namespace sensorsim {

ParkedCar::ParkedCar() {
    readings_.direction = Direction::Up;
    readings_.physicalFloor = kFloor;
    readings_.speed = 150;
    readings_.height = 28;
    readings_.pitch = -2;
    readings_.roll = 1;
    readings_.vibration = 12;
    readings_.accelX = -1;
    readings_.accelY = 2;
    readings_.accelZ = 98;
    readings_.accelMax = 104;
    readings_.accelMin = 92;
}

void ParkedCar::Advance(std::chrono::milliseconds, const FloorPlan& plan) {
    if (plan.Count() == 0)
        return;
    const int floor = std::min(kFloor, plan.Count() - 1);
    readings_.physicalFloor = floor;
    readings_.height = plan.levels[static_cast<std::size_t>(floor)];
}

} // namespace sensorsim

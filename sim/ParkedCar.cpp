/*
 * Pins the car to physical floor 1, or to floor 0 in a one-floor plan, at that floor's height.
 */
#include "sim/ParkedCar.h"

#include <algorithm>

namespace sensorsim {

void ParkedCar::Advance(std::chrono::milliseconds, const FloorPlan& plan) {
    if (plan.Count() == 0)
        return;
    const int floor = std::min(kFrozenReadings.physicalFloor, plan.Count() - 1);
    readings_.physicalFloor = floor;
    readings_.height = plan.levels[static_cast<std::size_t>(floor)];
}

} // namespace sensorsim

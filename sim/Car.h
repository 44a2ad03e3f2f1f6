#pragma once

#include "sim/CarReadings.h"
#include "sim/FloorPlan.h"

#include <chrono>

namespace sensorsim {

// The elevator car the sensor rides on. Time-driven: the owner advances it by the time that
// has passed, and the floor table in force is passed along because the tool may rewrite it
// at any moment.
class Car {
public:
    virtual ~Car() = default;
    virtual void Advance(std::chrono::milliseconds elapsed, const FloorPlan& plan) = 0;
    virtual CarReadings Readings() const = 0;
};

} // namespace sensorsim

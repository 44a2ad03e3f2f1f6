#pragma once

#include "sim/Car.h"
#include "sim/ExtremesWindow.h"

#include <cstdint>
#include <random>

namespace sensorsim {

// A car in service: it waits with its doors open, closes them, travels to a random other
// floor and opens its doors again. It rides as a passenger lift does: the acceleration ramps
// up and down at a limited jerk, the speed climbs to the rated speed on longer trips and
// creeps into the floor at the end. The sensor's readings follow from that motion: height and
// speed from the same ride, Z acceleration with the car's own, tilt and sideways acceleration
// from a gentle sway that grows while it travels, vibration growing with speed, plus a little
// measurement noise.
class LivingCar : public Car {
public:
    explicit LivingCar(std::uint32_t seed);

    void Advance(std::chrono::milliseconds elapsed, const FloorPlan& plan) override;
    CarReadings Readings() const override { return readings_; }

private:
    enum class Phase { DoorsOpen, DoorsClosed, Travelling };

    void Step(double dt, const FloorPlan& plan);
    void StartTrip(const FloorPlan& plan);
    void Move(double dt, const FloorPlan& plan);
    void Sway(double dt);
    void Measure(const FloorPlan& plan);
    int NearestFloor(const FloorPlan& plan) const;
    int Noise(double sigma);

    std::mt19937 trips_; // where the car goes: the same for the same seed and time
    std::mt19937 noise_; // measurement noise
    std::mt19937 sway_;  // the car's sway: the same for the same seed and time
    std::chrono::milliseconds pending_{0};
    Phase phase_ = Phase::DoorsClosed;
    double phaseLeft_;
    double position_ = 0;     // metres above physical floor 0
    double velocity_ = 0;     // m/s, up positive
    double acceleration_ = 0; // m/s², up positive
    bool braking_ = false;
    double pitchTilt_ = 0; // degrees
    double rollTilt_ = 0;
    double pitchSway_ = 0;
    double rollSway_ = 0;
    double sideX_ = 0; // m/s²
    double sideY_ = 0;
    int target_ = 0;
    double clock_ = 0;
    ExtremesWindow zWindow_;
    CarReadings readings_;
};

} // namespace sensorsim

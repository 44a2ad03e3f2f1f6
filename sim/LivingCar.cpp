#include "sim/LivingCar.h"

#include <algorithm>
#include <cmath>

namespace sensorsim {

namespace {

// A mid-rise passenger lift.
constexpr double kRatedSpeed = 1.6;      // m/s
constexpr double kAcceleration = 0.8;    // m/s², also the braking rate
constexpr double kLevellingSpeed = 0.05; // m/s, the last centimetres into the floor
constexpr double kDoorsOpenSeconds = 4.0;
constexpr double kDoorsClosedSeconds = 2.0;
constexpr double kGravity = 9.8;

// Fixed steps, so that the ride depends on the time passed and not on how often it is asked.
constexpr std::chrono::milliseconds kStep{20};
constexpr double kStepSeconds = 0.02;
// A host that slept for hours must not replay every step of it; ten minutes fill the window
// of the acceleration extremes.
constexpr std::chrono::milliseconds kLongestCatchUp{600'000};
constexpr double kExtremesWindowSeconds = 600.0;

double LevelMetres(const FloorPlan& plan, int floor) {
    return plan.levels[static_cast<std::size_t>(floor)] / 10.0;
}

} // namespace

LivingCar::LivingCar(std::uint32_t seed)
    : trips_(seed), noise_(seed ^ 0x9E3779B9u), phaseLeft_(kDoorsClosedSeconds),
      zWindow_(kExtremesWindowSeconds) {}

void LivingCar::Advance(std::chrono::milliseconds elapsed, const FloorPlan& plan) {
    if (plan.Count() == 0)
        return;
    pending_ = std::min(pending_ + elapsed, kLongestCatchUp);
    for (; pending_ >= kStep; pending_ -= kStep)
        Step(kStepSeconds, plan);
    Measure(plan);
}

void LivingCar::Step(double dt, const FloorPlan& plan) {
    clock_ += dt;
    target_ = std::min(target_, plan.Count() - 1);
    switch (phase_) {
    case Phase::DoorsOpen:
        phaseLeft_ -= dt;
        if (phaseLeft_ <= 0) {
            phase_ = Phase::DoorsClosed;
            phaseLeft_ = kDoorsClosedSeconds;
        }
        break;
    case Phase::DoorsClosed:
        phaseLeft_ -= dt;
        if (phaseLeft_ <= 0)
            StartTrip(plan);
        break;
    case Phase::Travelling:
        Move(dt, plan);
        break;
    }
    zWindow_.Add(clock_,
                 static_cast<int>(std::lround((kGravity + acceleration_) * 10)) + Noise(0.4));
}

void LivingCar::StartTrip(const FloorPlan& plan) {
    const int here = NearestFloor(plan);
    const bool atFloor = std::abs(position_ - LevelMetres(plan, here)) < 0.005;
    if (plan.Count() < 2 && atFloor) {
        phase_ = Phase::DoorsOpen;
        phaseLeft_ = kDoorsOpenSeconds;
        return;
    }
    target_ = here;
    if (plan.Count() >= 2) {
        // Any floor but this one, each equally likely.
        std::uniform_int_distribution<int> pick(0, plan.Count() - 2);
        target_ = pick(trips_);
        if (target_ >= here)
            ++target_;
    }
    phase_ = Phase::Travelling;
}

// Speed is limited so that the car can always brake to the target at kAcceleration: the
// profile ramps up, cruises at the rated speed when the trip is long enough, then ramps down.
void LivingCar::Move(double dt, const FloorPlan& plan) {
    const double goal = LevelMetres(plan, target_);
    const double distance = std::abs(goal - position_);
    const double sign = goal >= position_ ? 1.0 : -1.0;
    const double reachable = std::sqrt(2 * kAcceleration * distance);
    const double wanted = sign * std::clamp(reachable, kLevellingSpeed, kRatedSpeed);
    const double change = std::clamp(wanted - velocity_, -kAcceleration * dt, kAcceleration * dt);
    const double before = velocity_;
    velocity_ += change;
    acceleration_ = (velocity_ - before) / dt;
    position_ += velocity_ * dt;

    const bool passed = (goal - position_) * sign <= 0;
    if (passed || (distance < 0.002 && std::abs(velocity_) <= kLevellingSpeed)) {
        position_ = goal;
        velocity_ = 0;
        acceleration_ = 0;
        phase_ = Phase::DoorsOpen;
        phaseLeft_ = kDoorsOpenSeconds;
    }
}

void LivingCar::Measure(const FloorPlan& plan) {
    const bool moving = phase_ == Phase::Travelling && std::abs(velocity_) > 0.001;
    CarReadings& r = readings_;
    r.direction = !moving ? Direction::Stopped : velocity_ > 0 ? Direction::Up : Direction::Down;
    r.physicalFloor = NearestFloor(plan);
    r.height = static_cast<int>(std::lround(position_ * 10));
    r.speed = static_cast<int>(std::lround(std::abs(velocity_) * 100));
    const double ride = moving ? 1.0 : 0.3; // a moving car shakes more
    r.pitch = Noise(ride);
    r.roll = Noise(ride);
    r.vibration = moving ? 10 + static_cast<int>(std::abs(velocity_) * 8) + std::abs(Noise(2))
                         : 1 + std::abs(Noise(1));
    r.accelX = Noise(ride);
    r.accelY = Noise(ride);
    r.accelZ = static_cast<int>(std::lround((kGravity + acceleration_) * 10)) + Noise(0.4);
    r.accelMax = std::max(zWindow_.IsEmpty() ? r.accelZ : zWindow_.Max(), r.accelZ);
    r.accelMin = std::min(zWindow_.IsEmpty() ? r.accelZ : zWindow_.Min(), r.accelZ);
    r.doorOpen = phase_ == Phase::DoorsOpen;
}

int LivingCar::NearestFloor(const FloorPlan& plan) const {
    int best = 0;
    for (int floor = 1; floor < plan.Count(); ++floor) {
        if (std::abs(LevelMetres(plan, floor) - position_) <
            std::abs(LevelMetres(plan, best) - position_))
            best = floor;
    }
    return best;
}

int LivingCar::Noise(double sigma) {
    std::normal_distribution<double> noise(0.0, sigma);
    return static_cast<int>(std::lround(noise(noise_)));
}

} // namespace sensorsim

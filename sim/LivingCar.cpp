#include "sim/LivingCar.h"

#include <algorithm>
#include <cmath>

namespace sensorsim {

namespace {

// A mid-rise passenger lift.
constexpr double kRatedSpeed = 1.6;      // m/s
constexpr double kAcceleration = 0.8;    // m/s², also the braking rate
constexpr double kJerk = 1.0;            // m/s³: how fast the acceleration may change, for comfort
constexpr double kLevellingSpeed = 0.05; // m/s, the last centimetres into the floor
constexpr double kLevellingMetres = 0.02;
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

// The car sways a little on its guide rails: tilt and sideways acceleration wander about their
// rest with this time constant, further while it travels.
constexpr double kSwaySeconds = 1.5;
constexpr double kSwayDegreesAtRest = 0.3;
constexpr double kSwayDegreesTravelling = 0.8;
constexpr double kSideAccelerationAtRest = 0.05;     // m/s²
constexpr double kSideAccelerationTravelling = 0.15; // m/s²
// A car that speeds up upwards leans back a little on its guide shoes.
constexpr double kPitchPerAcceleration = 0.6; // degrees per m/s²

double LevelMetres(const FloorPlan& plan, int floor) {
    return plan.levels[static_cast<std::size_t>(floor)] / 10.0;
}

// How far the car goes before it stands, at speed v and acceleration a along its way, when it
// starts braking now: the acceleration ramps down to -kAcceleration, holds there and eases back
// to zero as the speed runs out, never changing faster than kJerk.
double StoppingDistance(double v, double a) {
    const double t1 = std::max(0.0, (a + kAcceleration) / kJerk);
    const double ramp = v * t1 + a * t1 * t1 / 2 - kJerk * t1 * t1 * t1 / 6;
    const double v1 = std::max(0.0, v + a * t1 - kJerk * t1 * t1 / 2);
    // Easing off from -kAcceleration to 0 takes away this much speed.
    const double easing = kAcceleration * kAcceleration / (2 * kJerk);
    if (v1 <= easing) {
        // Only the easing: from sqrt(2 j v1) to 0 in sqrt(2 v1 / j).
        return ramp + 2.0 / 3.0 * v1 * std::sqrt(2 * v1 / kJerk);
    }
    const double hold = (v1 * v1 - easing * easing) / (2 * kAcceleration);
    const double ease = kAcceleration * kAcceleration * kAcceleration / (6 * kJerk * kJerk);
    return ramp + hold + ease;
}

} // namespace

LivingCar::LivingCar(std::uint32_t seed)
    : trips_(seed), noise_(seed ^ 0x9E3779B9u), sway_(seed ^ 0x5BD1E995u),
      phaseLeft_(kDoorsClosedSeconds), zWindow_(kExtremesWindowSeconds) {
    // How the sensor sits on the car: a fixed tilt of under a degree.
    std::uniform_real_distribution<double> tilt(-0.6, 0.6);
    pitchTilt_ = tilt(sway_);
    rollTilt_ = tilt(sway_);
}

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
    Sway(dt);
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

// A ride in the three parts of a lift's drive: speeding up to the rated speed (or as far as the
// trip allows), cruising, and braking from the moment the stopping distance reaches the
// target. The acceleration asked for in each part is approached at no more than kJerk, so it
// rises and falls in ramps at the start and the stop and the speed runs in S-curves. Braking
// that would end short of the floor goes on at the levelling speed.
void LivingCar::Move(double dt, const FloorPlan& plan) {
    const double goal = LevelMetres(plan, target_);
    const double distance = std::abs(goal - position_);
    const double sign = goal >= position_ ? 1.0 : -1.0;
    // Along the way to the target.
    const double speed = velocity_ * sign;
    const double along = acceleration_ * sign;
    const auto toward = [&](double wanted) {
        return along + std::clamp(wanted - along, -kJerk * dt, kJerk * dt);
    };
    const double driving =
        toward(std::min(kAcceleration, std::sqrt(2 * kJerk * std::max(kRatedSpeed - speed, 0.0))));
    // Braking starts in the last step after which it would come too late, a little early
    // rather than late: the last centimetres are creeping at the levelling speed.
    if (!braking_) {
        const double thenStopping =
            speed * dt + StoppingDistance(speed + driving * dt, driving) + kLevellingMetres;
        braking_ = thenStopping >= distance;
    }
    double next =
        braking_ ? toward(-std::min(kAcceleration, std::sqrt(2 * kJerk * std::max(speed, 0.0))))
                 : driving;
    double nextSpeed = speed + next * dt;
    if (braking_ && nextSpeed < kLevellingSpeed) {
        nextSpeed = kLevellingSpeed;
        next = 0;
    }
    if (nextSpeed > kRatedSpeed) {
        nextSpeed = kRatedSpeed;
        next = 0;
    }
    acceleration_ = next * sign;
    velocity_ = nextSpeed * sign;
    position_ += velocity_ * dt;

    const bool passed = (goal - position_) * sign <= 0;
    if (passed || (distance < 0.002 && nextSpeed <= kLevellingSpeed)) {
        position_ = goal;
        velocity_ = 0;
        acceleration_ = 0;
        braking_ = false;
        phase_ = Phase::DoorsOpen;
        phaseLeft_ = kDoorsOpenSeconds;
    }
}

// Each sway wanders about zero and is pulled back to it (an Ornstein-Uhlenbeck process), so it
// drifts smoothly instead of jumping from one reading to the next.
void LivingCar::Sway(double dt) {
    const bool travelling = phase_ == Phase::Travelling;
    const auto wander = [&](double& value, double spread) {
        std::normal_distribution<double> kick(0.0, spread * std::sqrt(2 * dt / kSwaySeconds));
        value += -value * dt / kSwaySeconds + kick(sway_);
    };
    const double degrees = travelling ? kSwayDegreesTravelling : kSwayDegreesAtRest;
    const double side = travelling ? kSideAccelerationTravelling : kSideAccelerationAtRest;
    wander(pitchSway_, degrees);
    wander(rollSway_, degrees);
    wander(sideX_, side);
    wander(sideY_, side);
}

void LivingCar::Measure(const FloorPlan& plan) {
    // Below half a unit of the speed register the sensor sees the car standing.
    const bool moving = phase_ == Phase::Travelling && std::abs(velocity_) >= 0.005;
    CarReadings& r = readings_;
    r.direction = !moving ? Direction::Stopped : velocity_ > 0 ? Direction::Up : Direction::Down;
    r.physicalFloor = NearestFloor(plan);
    r.height = static_cast<int>(std::lround(position_ * 10));
    r.speed = static_cast<int>(std::lround(std::abs(velocity_) * 100));
    r.pitch = static_cast<int>(
        std::lround(pitchTilt_ + pitchSway_ + kPitchPerAcceleration * acceleration_));
    r.roll = static_cast<int>(std::lround(rollTilt_ + rollSway_));
    // The rails shake the car more the faster it goes.
    r.vibration = moving ? 10 + static_cast<int>(std::abs(velocity_) * 8) + std::abs(Noise(2))
                         : 1 + std::abs(Noise(1));
    r.accelX = static_cast<int>(std::lround(sideX_ * 10));
    r.accelY = static_cast<int>(std::lround(sideY_ * 10));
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

/*
 * Checks MakeFloorPlan directly and the two car models through what Readings() returns after
 * Advance() has been given a time step and a floor plan. The plan goes in with each Advance, so a
 * test can swap the table under a moving car. Heights are in 0.1 m, speeds in 0.01 m/s and
 * accelerations in 0.1 m/s², which makes 98 the resting accelZ. No real time passes: long rides
 * are loops of small steps, and the checks inside them use ASSERT so that the first bad reading
 * ends the test.
 */
#include "sim/LivingCar.h"
#include "sim/ParkedCar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

namespace sensorsim {
namespace {

using std::chrono::milliseconds;

// Gives 22 floors, -2 to 20 without a 0. The first height is 0 as the base level, and the other 21
// storeys are 28 each, so the top level is 588, or 58.8 m. Negative floors go in as 16-bit words:
// -2 becomes 0xFFFE.
FloorPlan FactoryPlan() {
    std::vector<std::uint16_t> display;
    std::vector<std::uint16_t> heights;
    for (int floor = -2; floor <= 20; ++floor) {
        if (floor == 0)
            continue;
        heights.push_back(display.empty() ? 0 : 28);
        display.push_back(static_cast<std::uint16_t>(floor));
    }
    return MakeFloorPlan(display, heights);
}

// 0xFFFF has to come back as floor -1, so display words are read as signed. Levels are running
// sums: 0, then 30, then the default storey for the unset height, then 45 more. The last level
// writes 30 plus the default as 58, which also pins kDefaultStoreyHeight at 28.
TEST(FloorPlanTest, StackesStoreysAndFillsUnsetHeights) {
    const std::vector<std::uint16_t> display{0xFFFF, 1, 2, 3};
    const std::vector<std::uint16_t> heights{0, 30, 0, 45};
    EXPECT_EQ(MakeFloorPlan(display, heights),
              (FloorPlan{{-1, 1, 2, 3}, {0, 30, 30 + kDefaultStoreyHeight, 58 + 45}}));
}

// A step of 0 ms is enough to place the car at index 1, whose level is 28. Under the second plan
// the index holds and the height becomes 40. physicalFloor is an index into the plan, not the
// displayed number, which would be 6 here.
TEST(ParkedCarTest, HeightAndFloorFollowTheTable) {
    ParkedCar car;
    car.Advance(milliseconds(0), FactoryPlan());
    EXPECT_EQ(car.Readings().height, 28);
    car.Advance(milliseconds(5000),
                MakeFloorPlan(std::vector<std::uint16_t>{5, 6}, std::vector<std::uint16_t>{0, 40}));
    EXPECT_EQ(car.Readings().height, 40);
    EXPECT_EQ(car.Readings().physicalFloor, 1);
    EXPECT_EQ(car.Readings().speed, 150);
}

TEST(LivingCarTest, TravelsBetweenFloorsPlausibly) {
    const FloorPlan plan = FactoryPlan();
    LivingCar car(7);
    std::set<int> stops;
    int openings = 0;
    bool wasOpen = false;
    for (int tick = 0; tick < 6000; ++tick) { // ten minutes in 100 ms steps
        car.Advance(milliseconds(100), plan);
        const CarReadings r = car.Readings();
        ASSERT_GE(r.physicalFloor, 0);
        // The bounds are asserted before the door check because physicalFloor indexes plan.levels
        // there.
        ASSERT_LT(r.physicalFloor, plan.Count());
        ASSERT_GE(r.height, 0);
        ASSERT_LE(r.height, plan.levels.back());
        ASSERT_LE(r.speed, 160);
        ASSERT_LE(std::abs(r.accelZ - 98), 12);
        ASSERT_LE(r.accelMin, r.accelZ);
        ASSERT_GE(r.accelMax, r.accelZ);
        ASSERT_LE(std::abs(r.pitch), 5);
        ASSERT_LE(std::abs(r.roll), 5);
        ASSERT_TRUE(r.baseCalibrated && r.floorsCalibrated && !r.stuck && !r.limitTriggered);
        if (r.doorOpen) {
            ASSERT_EQ(r.direction, Direction::Stopped);
            ASSERT_EQ(r.speed, 0);
            ASSERT_EQ(r.height, plan.levels[static_cast<std::size_t>(r.physicalFloor)]);
            stops.insert(r.physicalFloor);
            // Adds 1 only on the tick where the door goes from shut to open, so a door held open
            // for many ticks counts once.
            openings += !wasOpen;
        }
        if (r.direction != Direction::Stopped) {
            ASSERT_GT(r.speed, 0);
        }
        wasOpen = r.doorOpen;
    }
    // Without these minimums, a car that stood still with its door shut could pass the whole loop.
    EXPECT_GE(openings, 10);
    EXPECT_GE(stops.size(), 5u);
}

TEST(LivingCarTest, ReachesRatedSpeedOnLongTrips) {
    LivingCar car(3);
    int fastest = 0;
    for (int tick = 0; tick < 3000; ++tick) {
        car.Advance(milliseconds(100), FactoryPlan());
        fastest = std::max(fastest, car.Readings().speed);
    }
    EXPECT_EQ(fastest, 160);
}

// The same 90 s are taken as one step and as 90 steps: the ride may depend on the seed and the
// total time, but not on how the caller slices it. SimServer relies on this, since its requests
// arrive at irregular intervals.
TEST(LivingCarTest, SameSeedSameRide) {
    LivingCar first(42);
    LivingCar second(42);
    first.Advance(milliseconds(90'000), FactoryPlan());
    for (int i = 0; i < 90; ++i)
        second.Advance(milliseconds(1000), FactoryPlan());
    EXPECT_EQ(first.Readings().height, second.Readings().height);
    EXPECT_EQ(first.Readings().physicalFloor, second.Readings().physicalFloor);
}

TEST(LivingCarTest, StaysWithinARewrittenTable) {
    LivingCar car(11);
    car.Advance(milliseconds(120'000), FactoryPlan());
    const FloorPlan small =
        MakeFloorPlan(std::vector<std::uint16_t>{1, 2, 3}, std::vector<std::uint16_t>{0, 35, 35});
    // The car may be as high as 588 when the table shrinks to levels 0, 35 and 70. Coming down
    // about 52 m at 1.6 m/s takes some 33 s, so 60 s leaves room for the ramps.
    car.Advance(milliseconds(60'000), small); // time to come down and settle
    std::set<int> stops;
    for (int tick = 0; tick < 1200; ++tick) {
        car.Advance(milliseconds(100), small);
        const CarReadings r = car.Readings();
        ASSERT_LE(r.height, 70);
        if (r.doorOpen) {
            ASSERT_EQ(r.height, small.levels[static_cast<std::size_t>(r.physicalFloor)]);
            stops.insert(r.physicalFloor);
        }
    }
    EXPECT_EQ(stops.size(), 3u);
}

// The height read once a second climbs by what the speeds read on the way say (Simpson's rule
// over readings half a second apart), in the direction the car reports.
TEST(LivingCarTest, SpeedIsHowFastTheHeightChanges) {
    const FloorPlan plan = FactoryPlan();
    LivingCar car(5);
    CarReadings before = car.Readings();
    int travelling = 0;
    for (int second = 0; second < 600; ++second) {
        car.Advance(milliseconds(500), plan);
        const CarReadings middle = car.Readings();
        car.Advance(milliseconds(500), plan);
        const CarReadings now = car.Readings();
        // All three readings must show the same travel direction. The sign below depends on it, as
        // it treats anything but Up as down.
        if (before.direction != Direction::Stopped && now.direction == before.direction &&
            middle.direction == before.direction) {
            ++travelling;
            // 0.1 m in a second is 10 in the units of the speed; heights are read to 0.1 m.
            const int climbed = (now.height - before.height) * 10;
            const int sign = now.direction == Direction::Up ? 1 : -1;
            const double speed = (before.speed + 4 * middle.speed + now.speed) / 6.0;
            // At a steady 160 the height grows by 16 in the second, so climbed is 160. Reading two
            // heights to 0.1 m can shift their difference by up to 1, which is 10 here; the
            // tolerance of 11 leaves 1 for the speeds.
            ASSERT_NEAR(climbed, sign * speed, 11) << "at " << second << " s";
        }
        before = now;
    }
    EXPECT_GE(travelling, 100);
}

// Read ten times a second: the acceleration rises and falls in ramps, never in a step, and the
// car both speeds up and brakes at close to its rated 0.8 m/s²; the tilt drifts, never jumps.
TEST(LivingCarTest, AccelerationRampsAndTheCarSwaysGently) {
    const FloorPlan plan = FactoryPlan();
    LivingCar car(9);
    car.Advance(milliseconds(100), plan);
    CarReadings before = car.Readings();
    int highest = 98;
    int lowest = 98;
    for (int tick = 0; tick < 6000; ++tick) {
        car.Advance(milliseconds(100), plan);
        const CarReadings now = car.Readings();
        // 1 m/s³ is 1 in 100 ms; the rest is measurement noise.
        ASSERT_LE(std::abs(now.accelZ - before.accelZ), 5) << "at " << tick;
        ASSERT_LE(std::abs(now.pitch - before.pitch), 1) << "at " << tick;
        ASSERT_LE(std::abs(now.roll - before.roll), 1) << "at " << tick;
        ASSERT_LE(std::abs(now.pitch), 3);
        ASSERT_LE(std::abs(now.roll), 3);
        ASSERT_LE(std::abs(now.accelX), 5);
        ASSERT_LE(std::abs(now.accelY), 5);
        highest = std::max(highest, now.accelZ);
        lowest = std::min(lowest, now.accelZ);
        before = now;
    }
    // The rated 0.8 m/s² is 8 units either side of 98, so 105 and 91 ask for at least 0.7 both
    // ways.
    EXPECT_GE(highest, 98 + 7);
    EXPECT_LE(lowest, 98 - 7);
}

} // namespace
} // namespace sensorsim

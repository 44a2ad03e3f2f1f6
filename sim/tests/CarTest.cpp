#include "sim/LivingCar.h"
#include "sim/ParkedCar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

namespace sensorsim {
namespace {

using std::chrono::milliseconds;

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

TEST(FloorPlanTest, StackesStoreysAndFillsUnsetHeights) {
    const std::vector<std::uint16_t> display{0xFFFF, 1, 2, 3};
    const std::vector<std::uint16_t> heights{0, 30, 0, 45};
    EXPECT_EQ(MakeFloorPlan(display, heights),
              (FloorPlan{{-1, 1, 2, 3}, {0, 30, 30 + kDefaultStoreyHeight, 58 + 45}}));
}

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
            openings += !wasOpen;
        }
        if (r.direction != Direction::Stopped) {
            ASSERT_GT(r.speed, 0);
        }
        wasOpen = r.doorOpen;
    }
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

} // namespace
} // namespace sensorsim

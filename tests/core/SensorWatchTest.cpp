// What the monitor says of one sensor over its reads: retained state and alarm messages only
// when something a person watches has changed.
#include "cli/SensorWatch.h"

#include <gtest/gtest.h>

namespace veltrano::testing {
namespace {

using Retained = cli::SensorWatch::Retained;
using cli::SensorState;

enum class Event { Reading, Miss, PortLost };

struct Step {
    Event event;
    StatusReading reading;
    std::vector<Retained> changes;
    bool answering;
    std::optional<SensorState> state;
};

StatusReading Quiet() {
    StatusReading reading;
    reading.height = 30;
    return reading;
}

StatusReading Stuck() {
    StatusReading reading = Quiet();
    reading.stuck = true;
    return reading;
}

StatusReading AtLimit() {
    StatusReading reading = Quiet();
    reading.limit = true;
    reading.height = 31;
    return reading;
}

constexpr std::int64_t kStart = 1'797'424'267'000;

std::int64_t TimeOf(std::size_t step) {
    return kStart + static_cast<std::int64_t>(step) * 1000;
}

std::vector<Retained> Changes(cli::SensorWatch& watch, const Step& step, std::int64_t time) {
    switch (step.event) {
    case Event::Reading:
        return watch.OnReading(step.reading, time);
    case Event::Miss:
        return watch.OnMiss(time);
    case Event::PortLost:
        return watch.OnPortLost(time);
    }
    return {};
}

// A change carries the time of the step that made it.
Retained StateAt(SensorState state, std::size_t step) {
    return {cli::kStateLeaf, cli::StateJson(state, TimeOf(step))};
}
Retained AlarmAt(cli::AlarmFlags flags, std::size_t step) {
    return {cli::kAlarmLeaf, cli::AlarmJson(flags, TimeOf(step))};
}

void Follow(const std::vector<Step>& steps) {
    cli::SensorWatch watch(0x07);
    EXPECT_EQ(watch.Address(), 0x07);
    // A sensor not yet read is read with the whole timeout, as one that answers.
    EXPECT_TRUE(watch.Answering());
    EXPECT_EQ(watch.State(), std::nullopt);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(Changes(watch, steps[i], TimeOf(i)), steps[i].changes);
        EXPECT_EQ(watch.Answering(), steps[i].answering);
        EXPECT_EQ(watch.State(), steps[i].state);
    }
}

TEST(SensorWatchTest, OnlineNoReplyAndPortLostEachSaidOnce) {
    constexpr auto On = SensorState::Online;
    constexpr auto Silent = SensorState::NoReply;
    constexpr auto Lost = SensorState::PortLost;
    const cli::AlarmFlags none;
    Follow({
        /* 0 */ {Event::Reading, Quiet(), {StateAt(On, 0), AlarmAt(none, 0)}, true, On},
        /* 1 */ {Event::Reading, Quiet(), {}, true, On},
        // Two lost frames, then an answer: no news, and the count starts again.
        /* 2 */ {Event::Miss, {}, {}, false, On},
        /* 3 */ {Event::Miss, {}, {}, false, On},
        /* 4 */ {Event::Reading, Quiet(), {}, true, On},
        /* 5 */ {Event::Miss, {}, {}, false, On},
        /* 6 */ {Event::Miss, {}, {}, false, On},
        /* 7 */ {Event::Miss, {}, {StateAt(Silent, 7)}, false, Silent},
        /* 8 */ {Event::Miss, {}, {}, false, Silent},
        // Back with the same flags: the retained alarm still holds.
        /* 9 */ {Event::Reading, Quiet(), {StateAt(On, 9)}, true, On},
        /* 10 */ {Event::Reading, Stuck(), {AlarmAt({.stuck = true}, 10)}, true, On},
        /* 11 */ {Event::Miss, {}, {}, false, On},
        /* 12 */ {Event::Miss, {}, {}, false, On},
        /* 13 */ {Event::PortLost, {}, {StateAt(Lost, 13)}, false, Lost},
        /* 14 */ {Event::PortLost, {}, {}, false, Lost},
        // The port is back and the sensor silent: it has its three chances again.
        /* 15 */ {Event::Miss, {}, {}, false, Lost},
        /* 16 */ {Event::Miss, {}, {}, false, Lost},
        /* 17 */ {Event::Miss, {}, {StateAt(Silent, 17)}, false, Silent},
        /* 18 */ {Event::PortLost, {}, {StateAt(Lost, 18)}, false, Lost},
        /* 19 */ {Event::Reading, Stuck(), {StateAt(On, 19)}, true, On},
        /* 20 */
        {Event::Reading, AtLimit(), {AlarmAt({.stuck = false, .limit = true}, 20)}, true, On},
    });
}

TEST(SensorWatchTest, ASensorSilentFromTheStart) {
    constexpr auto Silent = SensorState::NoReply;
    Follow({
        {Event::Miss, {}, {}, false, std::nullopt},
        {Event::Miss, {}, {}, false, std::nullopt},
        {Event::Miss, {}, {StateAt(Silent, 2)}, false, Silent},
        {Event::Reading,
         Stuck(),
         {StateAt(SensorState::Online, 3), AlarmAt({.stuck = true}, 3)},
         true,
         SensorState::Online},
    });
}

} // namespace
} // namespace veltrano::testing

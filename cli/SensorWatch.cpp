/*
 * Turns the outcome of each read (a reading, a miss or a lost port) into the retained messages
 * that changed; the three handlers share the miss count and last state, and ChangeTo drops
 * repeats.
 */
#include "cli/SensorWatch.h"

namespace veltrano::cli {

std::optional<SensorWatch::Retained> SensorWatch::ChangeTo(SensorState state,
                                                           std::int64_t epochMs) {
    if (state_ == state)
        return std::nullopt;
    state_ = state;
    return Retained{kStateLeaf, StateJson(state, epochMs)};
}

std::vector<SensorWatch::Retained> SensorWatch::OnReading(const StatusReading& reading,
                                                          std::int64_t epochMs) {
    std::vector<Retained> changes;
    misses_ = 0;
    portLost_ = false;
    if (auto change = ChangeTo(SensorState::Online, epochMs))
        changes.push_back(std::move(*change));
    const AlarmFlags alarm = AlarmOf(reading);
    // Empty before the first reading, so that one always reports its alarm; misses leave it alone,
    // so an unchanged alarm is not repeated after an outage.
    if (alarm_ != alarm) {
        alarm_ = alarm;
        changes.push_back({kAlarmLeaf, AlarmJson(alarm, epochMs)});
    }
    return changes;
}

std::vector<SensorWatch::Retained> SensorWatch::OnMiss(std::int64_t epochMs) {
    portLost_ = false;
    ++misses_;
    // A sensor silent from the start is "no reply" as soon as it has had its chances.
    if (misses_ < kMissesForNoReply)
        return {};
    // Misses 1 and 2 returned above; the 3rd changes the state, and a 4th finds it unchanged.
    if (auto change = ChangeTo(SensorState::NoReply, epochMs))
        return {std::move(*change)};
    return {};
}

std::vector<SensorWatch::Retained> SensorWatch::OnPortLost(std::int64_t epochMs) {
    portLost_ = true;
    // After a lost port, three fresh misses must pass before the state becomes NoReply.
    misses_ = 0;
    if (auto change = ChangeTo(SensorState::PortLost, epochMs))
        return {std::move(*change)};
    return {};
}

} // namespace veltrano::cli

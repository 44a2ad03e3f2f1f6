#pragma once

#include "cli/MonitorMessages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veltrano::cli {

// What the monitor knows of one sensor between its reads, and the retained messages its reads
// change. A single lost frame on a long line is no news for a person watching a building: the
// state becomes "no reply" only after kMissesForNoReply reads in a row brought no good reply,
// and "online" again at the first good one. A lost port is said at once.
class SensorWatch {
public:
    static constexpr int kMissesForNoReply = 3;

    struct Retained {
        std::string_view leaf; // kStateLeaf or kAlarmLeaf
        std::string payload;
        bool operator==(const Retained&) const = default;
    };

    explicit SensorWatch(std::uint8_t address) : address_(address) {}

    std::uint8_t Address() const { return address_; }
    // Whether the last read was answered; such sensors are read first in a round.
    bool Answering() const { return misses_ == 0 && !portLost_; }
    std::optional<SensorState> State() const { return state_; }

    std::vector<Retained> OnReading(const StatusReading& reading, std::int64_t epochMs);
    std::vector<Retained> OnMiss(std::int64_t epochMs);
    std::vector<Retained> OnPortLost(std::int64_t epochMs);

    // The version and parameters are read once, at the first answer.
    bool InfoRead() const { return infoRead_; }
    void SetInfoRead() { infoRead_ = true; }

private:
    std::optional<Retained> ChangeTo(SensorState state, std::int64_t epochMs);

    std::uint8_t address_;
    std::optional<SensorState> state_;
    std::optional<AlarmFlags> alarm_;
    int misses_ = 0;
    bool portLost_ = false;
    bool infoRead_ = false;
};

} // namespace veltrano::cli

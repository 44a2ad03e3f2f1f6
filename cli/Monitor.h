#pragma once

#include "cli/MqttClient.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veltrano::cli {

struct MonitorSettings {
    std::string port;
    int baudRate = 9600;
    std::chrono::milliseconds timeout{1000};
    bool verbose = false;
    std::vector<std::uint8_t> addresses;
    std::chrono::milliseconds interval{1000};
    // Nothing: every message is printed as "TOPIC PAYLOAD" instead.
    std::optional<BrokerSettings> broker;
    std::string topicPrefix;
    std::size_t readingsKept = 86400; // a day at 1 Hz, per sensor
};

// `veltrano-cli monitor`: the sensors of one line read in rounds, one transaction at a time,
// and published. Runs until SIGTERM or SIGINT (exit 0); a port that cannot be opened or a
// broker that refuses the gateway at start ends it with 1.
int RunMonitor(const MonitorSettings& settings);

} // namespace veltrano::cli

#pragma once

#include "cli/SensorClient.h"
#include "link/StatusBlock.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace veltrano::cli {

// What the monitor publishes, for each sensor under <prefix>/<port>/<address>/:
//
//   status  one message a reading, the JSON line of `status --json` (not retained)
//   state   {"state":"online","time":...}, also "no reply" and "port lost" (retained)
//   alarm   {"stuck":0,"limit":0,"time":...}, the flags a person must act on (retained)
//   info    {"version":"0102","detect-mode":"auto",...,"time":...}, read at start (retained)
//
// and the gateway's own <prefix>/state, "online" or its last will "offline" (retained). Times
// are local with their offset, as in the status JSON.

inline constexpr std::string_view kStatusLeaf = "status";
inline constexpr std::string_view kStateLeaf = "state";
inline constexpr std::string_view kAlarmLeaf = "alarm";
inline constexpr std::string_view kInfoLeaf = "info";

inline constexpr std::string_view kGatewayOnline = "online";
inline constexpr std::string_view kGatewayOffline = "offline";

// The port as one topic level: its name without a directory ("/dev/ttyUSB0" is "ttyUSB0"),
// with the characters MQTT gives a meaning in topics ('+', '#', '/') made '_'.
std::string PortTopicLevel(std::string_view port);

// <prefix>/<port level>/<address in two hex digits>/<leaf>
std::string SensorTopic(std::string_view prefix, std::string_view portLevel, std::uint8_t address,
                        std::string_view leaf);
std::string GatewayStateTopic(std::string_view prefix);

enum class SensorState { Online, NoReply, PortLost };
std::string_view StateWord(SensorState state);

struct AlarmFlags {
    bool stuck = false; // stuck between floors
    bool limit = false; // a limit reached
    bool operator==(const AlarmFlags&) const = default;
};
AlarmFlags AlarmOf(const StatusReading& reading);

std::string StateJson(SensorState state, std::int64_t epochMs);
std::string AlarmJson(AlarmFlags flags, std::int64_t epochMs);
std::string InfoJson(std::string_view version, const WorkingParameters& parameters,
                     std::int64_t epochMs);

// A JSON string literal, quotes included.
std::string JsonString(std::string_view text);

} // namespace veltrano::cli

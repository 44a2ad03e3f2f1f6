/*
 * Builds the topics and JSON payloads that the monitor publishes, as string work that keeps no
 * state between calls. The payloads are written by hand, member by member: JsonString quotes and
 * escapes text, and TimeMember adds the time and closes the object.
 */
#include "cli/MonitorMessages.h"

#include "curves/LocalTime.h"
#include "link/Codec.h"

namespace veltrano::cli {

namespace {

// Starts with a comma and ends with the closing brace, so it must come last and follow at least
// one member.
std::string TimeMember(std::int64_t epochMs) {
    return ",\"time\":" + JsonString(IsoLocalTime(epochMs)) + '}';
}

const char* OnOff(bool on) {
    return on ? "\"on\"" : "\"off\"";
}

} // namespace

std::string PortTopicLevel(std::string_view port) {
    // Both separators count, so "\\.\COM10" gives "COM10". A port that ends in a separator leaves
    // nothing and becomes "_", which keeps an empty level out of the topic.
    const auto slash = port.find_last_of("/\\");
    std::string level(slash == std::string_view::npos ? port : port.substr(slash + 1));
    for (char& c : level)
        if (c == '+' || c == '#' || c == '/')
            c = '_';
    return level.empty() ? std::string("_") : level;
}

std::string SensorTopic(std::string_view prefix, std::string_view portLevel, std::uint8_t address,
                        std::string_view leaf) {
    std::string topic(prefix);
    topic += '/';
    topic += portLevel;
    topic += '/';
    topic += HexByte(address);
    topic += '/';
    topic += leaf;
    return topic;
}

std::string GatewayStateTopic(std::string_view prefix) {
    return std::string(prefix) + "/state";
}

std::string_view StateWord(SensorState state) {
    switch (state) {
    case SensorState::Online:
        return "online";
    case SensorState::NoReply:
        return "no reply";
    case SensorState::PortLost:
        return "port lost";
    }
    // Reached only by a value outside the enumeration.
    return "unknown";
}

AlarmFlags AlarmOf(const StatusReading& reading) {
    return {reading.stuck, reading.limit};
}

std::string StateJson(SensorState state, std::int64_t epochMs) {
    return "{\"state\":" + JsonString(StateWord(state)) + TimeMember(epochMs);
}

std::string AlarmJson(AlarmFlags flags, std::int64_t epochMs) {
    // The std::string in front makes each + append; a bare literal plus a char would be pointer
    // arithmetic.
    return std::string("{\"stuck\":") + (flags.stuck ? '1' : '0') +
           ",\"limit\":" + (flags.limit ? '1' : '0') + TimeMember(epochMs);
}

std::string InfoJson(std::string_view version, const WorkingParameters& parameters,
                     std::int64_t epochMs) {
    std::string json = "{\"version\":" + JsonString(version);
    json += ",\"detect-mode\":";
    // Only 0 reads "auto"; any other value reads "manual". The display mode below is treated the
    // same way.
    json += parameters.detectionMode == 0 ? "\"auto\"" : "\"manual\"";
    json += ",\"display-mode\":";
    json += parameters.displayMode == 0 ? "\"physical\"" : "\"display\"";
    json += ",\"threshold-max\":" + std::to_string(parameters.thresholdMax);
    json += ",\"threshold-min\":" + std::to_string(parameters.thresholdMin);
    json += ",\"enable-door\":";
    json += OnOff(parameters.doorDetection);
    json += ",\"enable-stuck\":";
    json += OnOff(parameters.stuckDetection);
    json += ",\"enable-limit\":";
    json += OnOff(parameters.limitDetection);
    return json + TimeMember(epochMs);
}

std::string JsonString(std::string_view text) {
    std::string json = "\"";
    for (const char c : text) {
        // Unsigned, because a UTF-8 byte held in a signed char is negative and would be taken for
        // a control character.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20) {
            constexpr char kHex[] = "0123456789abcdef";
            json += "\\u00";
            json += kHex[byte >> 4];
            json += kHex[byte & 0xF];
        } else {
            json += c;
        }
    }
    return json + '"';
}

} // namespace veltrano::cli

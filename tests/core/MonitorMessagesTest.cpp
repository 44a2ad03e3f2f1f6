// The topics and payloads the monitor publishes: what a subscriber's dashboard parses.
#include "cli/MonitorMessages.h"
#include "support/ExampleReading.h"
#include "support/FixedTimeZone.h"

#include <gtest/gtest.h>

namespace veltrano::testing {
namespace {

// 2026-12-16 12:31:07.123 UTC; 20:31:07.123 in CST-8, so a time written in UTC shows.
constexpr std::int64_t kMoment = 1'797'424'267'123;
// The end shared by the state, alarm and info payloads: time is their last member, and the brace
// closes the object. 12:31 UTC becomes 20:31, as the POSIX form CST-8 means eight hours ahead of
// UTC.
constexpr const char* kMomentJson = "\"time\":\"2026-12-16T20:31:07.123+08:00\"}";

// A slash would split the port into several levels, and MQTT forbids + and # in a topic that is
// published to. So only what follows the last slash or backslash is kept, and + and # each become
// an underscore: /dev/serial/by-id/usb-FTDI+1#2 gives usb-FTDI_1_2.
TEST(MonitorTopicsTest, APortIsOneTopicLevel) {
    struct Case {
        const char* port;
        const char* level;
    };
    const Case cases[] = {
        {"/dev/ttyUSB0", "ttyUSB0"},
        {"ttyUSB0", "ttyUSB0"},
        {"COM3", "COM3"},
        {"\\\\.\\COM12", "COM12"},
        {"/dev/serial/by-id/usb-FTDI+1#2", "usb-FTDI_1_2"},
        {"a+b#c", "a_b_c"},
        // An empty level would give topics with "//" that no subscription of a port matches.
        {"/dev/", "_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        EXPECT_EQ(cli::PortTopicLevel(c.port), c.level);
    }
}

// The sensor address is written as two upper-case hex digits, with a leading zero where needed:
// 0x01 gives 01 and 0xF7 gives F7. The prefix may hold slashes of its own and goes in unchanged.
// The gateway's topic has no port or address level.
TEST(MonitorTopicsTest, SensorAndGatewayTopics) {
    EXPECT_EQ(cli::SensorTopic("veltrano/gw", "ttyUSB0", 0x0A, cli::kStatusLeaf),
              "veltrano/gw/ttyUSB0/0A/status");
    EXPECT_EQ(cli::SensorTopic("p", "COM3", 0xF7, cli::kAlarmLeaf), "p/COM3/F7/alarm");
    EXPECT_EQ(cli::SensorTopic("p", "COM3", 0x01, cli::kInfoLeaf), "p/COM3/01/info");
    EXPECT_EQ(cli::GatewayStateTopic("veltrano/gw"), "veltrano/gw/state");
}

TEST(MonitorPayloadsTest, StateAlarmAndInfoInLocalTime) {
    const FixedTimeZone zone("CST-8");
    // A std::string, because the literals below could not be joined to a plain character pointer
    // with +.
    const std::string time = kMomentJson;
    EXPECT_EQ(cli::StateJson(cli::SensorState::Online, kMoment), "{\"state\":\"online\"," + time);
    EXPECT_EQ(cli::StateJson(cli::SensorState::NoReply, kMoment),
              "{\"state\":\"no reply\"," + time);
    EXPECT_EQ(cli::StateJson(cli::SensorState::PortLost, kMoment),
              "{\"state\":\"port lost\"," + time);
    // The alarm flags are the numbers 1 and 0, unlike the on and off words of the info payload.
    EXPECT_EQ(cli::AlarmJson(cli::AlarmOf(ExampleReading()), kMoment),
              "{\"stuck\":1,\"limit\":0," + time);
    EXPECT_EQ(cli::AlarmJson({.stuck = false, .limit = true}, kMoment),
              "{\"stuck\":0,\"limit\":1," + time);

    // Both modes turn into words: detection 1 is manual and 0 auto, display 0 is physical and 1
    // display. The second info payload below takes the opposite value of each. The negative
    // minimum shows that thresholds keep their sign.
    const cli::WorkingParameters parameters{.detectionMode = 1,
                                            .displayMode = 0,
                                            .thresholdMax = 15,
                                            .thresholdMin = -5,
                                            .doorDetection = true,
                                            .stuckDetection = false,
                                            .limitDetection = true};
    // The version is sent as a quoted string, so 0102 keeps its leading zero.
    EXPECT_EQ(cli::InfoJson("0102", parameters, kMoment),
              "{\"version\":\"0102\",\"detect-mode\":\"manual\",\"display-mode\":\"physical\","
              "\"threshold-max\":15,\"threshold-min\":-5,\"enable-door\":\"on\","
              "\"enable-stuck\":\"off\",\"enable-limit\":\"on\"," +
                  time);
    // The version is the sensor's text: whatever it holds must not break the object.
    EXPECT_EQ(cli::InfoJson("1\"2", {.displayMode = 1}, kMoment),
              "{\"version\":\"1\\\"2\",\"detect-mode\":\"auto\",\"display-mode\":\"display\","
              "\"threshold-max\":0,\"threshold-min\":0,\"enable-door\":\"off\","
              "\"enable-stuck\":\"off\",\"enable-limit\":\"off\"," +
                  time);
}

TEST(MonitorPayloadsTest, JsonStringEscapes) {
    using namespace std::string_view_literals;
    struct Case {
        // Carries its length so that the case starting with NUL is passed whole; a C string would
        // be read as empty there.
        std::string_view text;
        const char* json;
    };
    const Case cases[] = {
        {"", "\"\""},
        {"plain", "\"plain\""},
        {"a\"b", "\"a\\\"b\""},
        {"C:\\x", "\"C:\\\\x\""},
        {"\n\t\r", "\"\\u000a\\u0009\\u000d\""},
        {"\0\x1f"sv, "\"\\u0000\\u001f\""},
        // UTF-8 and DEL are valid inside a JSON string as they are.
        {"一楼\x7f", "\"一楼\x7f\""},
    };
    for (const Case& c : cases) {
        // The trace shows the expected JSON because the text itself can hold line breaks or a NUL.
        SCOPED_TRACE(c.json);
        EXPECT_EQ(cli::JsonString(c.text), c.json);
    }
}

} // namespace
} // namespace veltrano::testing

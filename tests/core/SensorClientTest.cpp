#include "cli/SensorClient.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <deque>

namespace veltrano::testing {
namespace {

// A line that answers with the chunks a test lines up, or with nothing once they are used.
class ScriptedLine : public cli::Line {
public:
    std::optional<TMybuf> Exchange(const TMybuf&, std::size_t) override {
        if (replies.empty())
            return std::nullopt;
        auto reply = replies.front();
        replies.pop_front();
        return reply;
    }
    void Reopen(int) override {}

    std::deque<std::optional<TMybuf>> replies;
};

std::string FailureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const cli::DeviceError& error) {
        return error.what();
    }
    return "no failure";
}

// Unlike the window, the program takes only a reply that passes every check, and says why
// it did not take one.
TEST(SensorClientTest, EveryCheckOfAReplyIsNamed) {
    struct Case {
        const char* name;
        std::optional<TMybuf> reply;
        const char* failure;
    };
    const Case cases[] = {
        {"good", Sealed({0x01, 0x03, 0x02, 0x1A, 0x2B}), "no failure"},
        {"none", std::nullopt, "no reply"},
        {"exception", Sealed({0x01, 0x83, 0x02}),
         "the device refused the request with exception 02 (illegal data address)"},
        {"checksum", Bytes("01 03 02 1A 2B 00 00"), "a reply whose checksum is wrong"},
        {"address", Sealed({0x02, 0x03, 0x02, 0x1A, 0x2B}), "a reply from address 02 instead"},
        {"function", Sealed({0x01, 0x06, 0x00, 0xFF, 0x00, 0x01}), "a reply to another request"},
        {"short", Sealed({0x01, 0x03, 0x02, 0x1A}), "a reply of 6 bytes, which is not whole"},
    };
    for (const auto& [name, reply, failure] : cases) {
        SCOPED_TRACE(name);
        ScriptedLine line;
        line.replies.push_back(reply);
        cli::SensorClient sensor(line, 0x01);
        std::string version;
        EXPECT_EQ(FailureOf([&] { version = sensor.Version(); }), failure);
        if (std::string(name) == "good") {
            EXPECT_EQ(version, "1A2B");
        }
    }
}

TEST(SensorClientTest, FloorsAreReadAsManyAsTheSensorCounts) {
    ScriptedLine line;
    line.replies = {Sealed({0x01, 0x03, 0x02, 0x01, 0x03}), // the high byte does not count
                    Sealed({0x01, 0x03, 0x06, 0xFF, 0xFF, 0x00, 0x01, 0x00, 0x02}),
                    Sealed({0x01, 0x03, 0x06, 0x00, 0x00, 0x00, 0x1E, 0x00, 0x1E})};
    cli::SensorClient sensor(line, 0x01);
    EXPECT_EQ(sensor.Floors(), (cli::DeviceFloors{{-1, 1, 2}, {0, 30, 30}}));
}

TEST(SensorClientTest, TheScanTakesOnlyTheCodeOfTheRateTried) {
    ScriptedLine line;
    line.replies = {std::nullopt, Sealed({0x00, 0x03, 0x02, 0x00, 0x03}),
                    Sealed({0x00, 0x03, 0x02, 0x00, 0x02})};
    EXPECT_EQ(cli::ScanBaudRates(line, {1200, 2400, 4800, 9600}), 2);
}

} // namespace
} // namespace veltrano::testing

#include "cli/SensorClient.h"
#include "cli/Schedule.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <deque>

namespace veltrano::testing {
namespace {

// A line that answers with the replies a test lines up, or with nothing once they are used,
// and keeps what was sent.
class ScriptedLine : public cli::Line {
public:
    std::optional<TMybuf> Exchange(const TMybuf& frame, const cli::ExpectedReply&) override {
        sent.push_back(frame);
        if (replies.empty())
            return std::nullopt;
        auto reply = replies.front();
        replies.pop_front();
        return reply;
    }
    void Reopen(int) override {}

    std::deque<std::optional<TMybuf>> replies;
    std::vector<TMybuf> sent;
};

TMybuf Joined(TMybuf first, const TMybuf& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::string FailureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const cli::DeviceError& error) {
        return error.what();
    }
    return "no failure";
}

// A reply is whole as soon as it has its length (or is an exception reply) and its checksum
// holds; until then the line waits for more bytes or for the silence that ends a frame.
TEST(ExpectedReplyTest, AReplyIsWholeAtItsLengthWithAGoodChecksum) {
    const TMybuf versionRead = Sealed({0x01, 0x03, 0x00, 0xFF, 0x00, 0x01});
    const auto expected = cli::ExpectedReply::To(versionRead);
    EXPECT_EQ(expected.Length(), 7u);
    const TMybuf reply = Sealed({0x01, 0x03, 0x02, 0x01, 0x02});
    struct Case {
        const char* name;
        TMybuf received;
        bool whole;
    };
    const Case cases[] = {
        {"the reply", reply, true},
        {"one byte short", TMybuf(reply.begin(), reply.end() - 1), false},
        {"its length, a wrong checksum", Bytes("01 03 02 01 02 00 00"), false},
        {"noise before it", Joined(Bytes("7F"), reply), false},
        {"one byte more", Joined(reply, Bytes("00")), false},
        {"an exception", Sealed({0x01, 0x83, 0x02}), true},
        {"an exception with a wrong checksum", Bytes("01 83 02 00 00"), false},
        {"five bytes of the reply", TMybuf(reply.begin(), reply.begin() + 5), false},
        {"nothing", {}, false},
    };
    for (const auto& [name, received, whole] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(expected.IsWhole(received), whole);
    }
}

// Bytes that begin as the reply asked for are waited for until the deadline, however the line
// pauses (a busy machine, a USB adapter's packets); anything else ends with the line's silence.
TEST(ExpectedReplyTest, WhatBeginsAsTheReplyIsWaitedFor) {
    const auto expected =
        cli::ExpectedReply::To(Sealed({0x01, 0x10, 0x00, 0x0A, 0x00, 0x02, 0x04, 0, 1, 0, 2}));
    const TMybuf acknowledgement = Sealed({0x01, 0x10, 0x00, 0x0A, 0x00, 0x02});
    struct Case {
        const char* name;
        TMybuf received;
        bool beginning;
    };
    const Case cases[] = {
        {"its first byte", Bytes("01"), true},
        {"all but its last byte", TMybuf(acknowledgement.begin(), acknowledgement.end() - 1), true},
        {"an exception's first three bytes", Bytes("01 90 02"), true},
        {"another address", Bytes("02 10"), false},
        {"another function", Bytes("01 06"), false},
        {"another register", Bytes("01 10 00 0B"), false},
        {"another quantity", Bytes("01 10 00 0A 00 03"), false},
        {"the whole length", acknowledgement, false},
        {"five bytes of an exception", Bytes("01 90 02 00 00"), false},
        {"nothing", {}, false},
    };
    for (const auto& [name, received, beginning] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(expected.IsBeginning(received), beginning);
    }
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
        {"byte count", Sealed({0x01, 0x03, 0x04, 0x1A, 0x2B}),
         "a reply that counts 4 bytes of values instead of 2"},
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

// An acknowledgement repeats what it acknowledges: the register and value of a single write,
// the first register and quantity of a multiple one.
TEST(SensorClientTest, AnAcknowledgementMustRepeatTheWrite) {
    struct Case {
        const char* name;
        std::function<void(cli::SensorClient&)> write;
        TMybuf acknowledgement;
        const char* failure;
    };
    cli::ParameterChanges display;
    display.displayMode = 1;
    cli::ParameterChanges thresholds;
    thresholds.thresholdMax = 20;
    thresholds.thresholdMin = 10;
    thresholds.doorDetection = thresholds.stuckDetection = thresholds.limitDetection = true;
    const auto apply = [](const cli::ParameterChanges& changes) {
        return [changes](cli::SensorClient& sensor) { sensor.Apply(changes); };
    };
    const Case cases[] = {
        {"06 as sent", apply(display), Sealed({0x01, 0x06, 0x00, 0x07, 0x00, 0x01}), "no failure"},
        {"06 of another value", apply(display), Sealed({0x01, 0x06, 0x00, 0x07, 0x00, 0x00}),
         "an acknowledgement of register 0007, value 0000 instead of register 0007, value 0001"},
        {"06 of another register", apply(display), Sealed({0x01, 0x06, 0x00, 0x02, 0x00, 0x01}),
         "an acknowledgement of register 0002, value 0001 instead of register 0007, value 0001"},
        {"10 of another quantity", apply(thresholds), Sealed({0x01, 0x10, 0x00, 0x0A, 0x00, 0x01}),
         "an acknowledgement of register 000A, quantity 0001 instead of register 000A, "
         "quantity 0002"},
        {"address set echo", [](cli::SensorClient& sensor) { sensor.SetAddress(0x05); },
         Sealed({0x01, 0x06, 0x00, 0x10, 0x00, 0x06}),
         "an acknowledgement of register 0010, value 0006 instead of register 0010, value 0005"},
    };
    for (const auto& [name, write, acknowledgement, failure] : cases) {
        SCOPED_TRACE(name);
        ScriptedLine line;
        line.replies.push_back(acknowledgement);
        cli::SensorClient sensor(line, 0x01);
        EXPECT_EQ(FailureOf([&] { write(sensor); }), failure);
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

// More floors than a floor table holds cannot be a table: refused with the count, unread.
TEST(SensorClientTest, MoreFloorsThanATableHoldsAreNamedAndNotRead) {
    for (const std::uint8_t count : {101, 120, 125, 200}) {
        SCOPED_TRACE(int{count});
        ScriptedLine line;
        line.replies = {Sealed({0x01, 0x03, 0x02, 0x00, count})};
        cli::SensorClient sensor(line, 0x01);
        EXPECT_EQ(FailureOf([&] { sensor.Floors(); }),
                  "the sensor reports " + std::to_string(count) +
                      " floors, more than the 100 a floor table holds");
        EXPECT_EQ(line.sent.size(), 1u);
    }
}

TEST(SensorClientTest, TheScanTakesOnlyAWholeReplyWithTheCodeOfTheRateTried) {
    ScriptedLine line;
    TMybuf spoilt = Sealed({0x00, 0x03, 0x02, 0x00, 0x01});
    spoilt.back() ^= 0x5A;
    line.replies = {std::nullopt, spoilt, Sealed({0x00, 0x03, 0x02, 0x00, 0x03}),
                    Sealed({0x00, 0x03, 0x02, 0x00, 0x03})};
    EXPECT_EQ(cli::ScanBaudRates(line, {1200, 2400, 4800, 9600}), 3);

    line.replies = {spoilt, spoilt};
    EXPECT_EQ(cli::ScanBaudRates(line, {1200, 2400}), std::nullopt);
}

// The k-th read is due at start + k periods, whatever the ones before took; a read whose tick
// passed while the one before still ran goes at once, and the ticks it missed are skipped.
TEST(ScheduleTest, ReadsKeepTheirTimesAndSkipMissedTicks) {
    using namespace std::chrono_literals;
    const cli::Schedule::Clock::time_point start{1000s};
    cli::Schedule schedule(start, 1s);
    EXPECT_EQ(schedule.Next(start + 1ms), start + 1ms) << "the first goes at once";
    EXPECT_EQ(schedule.Next(start + 300ms), start + 1s) << "after a quick reply";
    EXPECT_EQ(schedule.Next(start + 1s + 950ms), start + 2s) << "after a long wait";
    EXPECT_EQ(schedule.Next(start + 2s), start + 3s) << "a transaction ending on its tick";
    EXPECT_EQ(schedule.Next(start + 5s + 500ms), start + 5s + 500ms) << "late: at once";
    EXPECT_EQ(schedule.Next(start + 5s + 600ms), start + 6s) << "ticks 3 and 4 are lost";

    cli::Schedule asFastAsItGoes(start, 0s);
    EXPECT_EQ(asFastAsItGoes.Next(start + 72ms), start + 72ms);
    EXPECT_EQ(asFastAsItGoes.Next(start + 144ms), start + 144ms);
}

} // namespace
} // namespace veltrano::testing

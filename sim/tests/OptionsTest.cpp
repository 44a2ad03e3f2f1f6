/*
 * Runs ParseOptions over argument lists without a program name and reads back the result. The
 * error text alone tells success from failure: it is empty when the arguments were accepted.
 * Options that are not given keep their defaults, so a test passes only what it looks at.
 */
#include "sim/Options.h"

#include <gtest/gtest.h>

namespace sensorsim {
namespace {

TEST(OptionsTest, DefaultsDescribeTheFactorySensor) {
    const ParsedOptions parsed = ParseOptions({});
    EXPECT_TRUE(parsed.error.empty());
    EXPECT_EQ(parsed.options.name, "ttyVS0");
    EXPECT_EQ(parsed.options.address, 1);
    // Code 3 is 9600 bit/s; the codes run from 0 for 1200 to 7 for 115200.
    EXPECT_EQ(parsed.options.baudCode, 3);
    EXPECT_FALSE(parsed.options.frozen);
    EXPECT_EQ(parsed.options.fault.kind, FaultKind::None);
}

// A value may follow an equals sign or be the next argument, and one call may mix both forms.
// --frozen takes no value, so what comes after it is read as a new option. Numbers may be
// hexadecimal.
TEST(OptionsTest, TakesValuesInBothSpellings) {
    const ParsedOptions parsed =
        ParseOptions({"--address=17", "--baud-code", "7", "--version", "0xABCD", "--frozen",
                      "--fault=split", "--fault-ms", "650", "--name", "ttyVS3"});
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    EXPECT_EQ(parsed.options.address, 17);
    EXPECT_EQ(parsed.options.baudCode, 7);
    EXPECT_EQ(parsed.options.firmwareVersion, 0xABCD);
    EXPECT_TRUE(parsed.options.frozen);
    EXPECT_EQ(parsed.options.fault.kind, FaultKind::Split);
    EXPECT_EQ(parsed.options.fault.delay, std::chrono::milliseconds(650));
    EXPECT_EQ(parsed.options.name, "ttyVS3");
}

TEST(OptionsTest, TakesTheRateByItsValue) {
    EXPECT_EQ(ParseOptions({"--baud", "19200"}).options.baudCode, 4);
    EXPECT_EQ(ParseOptions({"--baud=1200"}).options.baudCode, 0);
    EXPECT_EQ(ParseOptions({"--baud=115200"}).options.baudCode, 7);
}

TEST(OptionsTest, PacesTheLineAndReportsAnyTotal) {
    const ParsedOptions parsed = ParseOptions({"--pace", "--total-floors", "120"});
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    EXPECT_TRUE(parsed.options.paced);
    EXPECT_EQ(parsed.options.totalFloors, 120);
    EXPECT_FALSE(ParseOptions({}).options.paced);
    // A total that was not given stays empty rather than 0, so the two can be told apart.
    EXPECT_FALSE(ParseOptions({}).options.totalFloors.has_value());
    // One more than 16 bits can hold.
    EXPECT_FALSE(ParseOptions({"--total-floors", "65536"}).error.empty());
}

TEST(OptionsTest, RefusesBadValues) {
    EXPECT_FALSE(ParseOptions({"--address", "0"}).error.empty());
    EXPECT_FALSE(ParseOptions({"--baud-code", "8"}).error.empty());
    EXPECT_FALSE(ParseOptions({"--baud", "14400"}).error.empty());
    EXPECT_FALSE(ParseOptions({"--fault", "loud"}).error.empty());
    EXPECT_FALSE(ParseOptions({"--name", "a/b"}).error.empty());
    // The last two cases are a known option without its value and an unknown option.
    EXPECT_FALSE(ParseOptions({"--seed"}).error.empty());
    EXPECT_FALSE(ParseOptions({"--colour"}).error.empty());
}

} // namespace
} // namespace sensorsim

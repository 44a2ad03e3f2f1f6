/*
 * Feeds argument lists to ParseOptions and compares the options and the error text that come back.
 * A refusal shows as a non-empty error, so accepted input is recognised by an empty one.
 * LineAddresses is run on the same results, because it turns either the single address or the list
 * into the addresses on the line. The address list tests walk through tables of cases and put the
 * input value into the failure message.
 */
#include "sim/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sensorsim {
namespace {

TEST(OptionsTest, DefaultsDescribeTheFactorySensor) {
    const ParsedOptions parsed = ParseOptions({});
    EXPECT_TRUE(parsed.error.empty());
    EXPECT_EQ(parsed.options.name, "ttyVS0");
    EXPECT_EQ(parsed.options.address, 1);
    EXPECT_EQ(parsed.options.baudCode, 3);
    EXPECT_FALSE(parsed.options.frozen);
    EXPECT_EQ(parsed.options.fault.kind, FaultKind::None);
}

TEST(OptionsTest, TakesValuesInBothSpellings) {
    // The `--key=value` and `--key value` forms are mixed in one call. The address is read as
    // decimal, so 17 stays 17, while the version is given with a 0x prefix.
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
    // The rate is kept as its code, not in bits per second: 1200 becomes 0, 19200 becomes 4 and
    // 115200 becomes 7.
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
    // Absent rather than zero, so a caller can tell that no total was given.
    EXPECT_FALSE(ParseOptions({}).options.totalFloors.has_value());
    // 65535 is the most sixteen bits hold, so this is the first value too large.
    EXPECT_FALSE(ParseOptions({"--total-floors", "65536"}).error.empty());
}

TEST(OptionsTest, RefusesBadValues) {
    EXPECT_FALSE(ParseOptions({"--address", "0"}).error.empty());
    EXPECT_FALSE(ParseOptions({"--baud-code", "8"}).error.empty());
    // A rate without a code is refused, not rounded to a neighbour.
    EXPECT_FALSE(ParseOptions({"--baud", "14400"}).error.empty());
    EXPECT_FALSE(ParseOptions({"--fault", "loud"}).error.empty());
    EXPECT_FALSE(ParseOptions({"--name", "a/b"}).error.empty());
    // An option that lacks its value and an option that is not known both end in an error.
    EXPECT_FALSE(ParseOptions({"--seed"}).error.empty());
    EXPECT_FALSE(ParseOptions({"--colour"}).error.empty());
}

struct AddressesCase {
    const char* value;
    std::vector<std::uint8_t> addresses;
};

TEST(OptionsTest, TakesAddressListsInHex) {
    // Entries are hex without a prefix, in either case, with the leading zero optional: "10" is
    // 16, and "0A-0c" gives 10, 11 and 12. A range includes both ends, so "03-03" is a single
    // address.
    const AddressesCase cases[] = {
        {"01-08", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"01,02,05", {1, 2, 5}},
        {"01-03,07", {1, 2, 3, 7}},
        {"0A-0c", {0x0A, 0x0B, 0x0C}},
        {"1,a,B", {1, 0x0A, 0x0B}},
        {"10", {0x10}},
        {"F7", {0xF7}},
        {"f6-F7", {0xF6, 0xF7}},
        {"03-03", {3}},
        {"05,01", {5, 1}},
    };
    for (const AddressesCase& c : cases) {
        const ParsedOptions parsed = ParseOptions({"--addresses", c.value});
        EXPECT_TRUE(parsed.error.empty()) << c.value << ": " << parsed.error;
        EXPECT_EQ(parsed.options.addresses, c.addresses) << c.value;
        EXPECT_EQ(LineAddresses(parsed.options), c.addresses) << c.value;
    }
    EXPECT_EQ(ParseOptions({"--addresses=01-03"}).options.addresses,
              (std::vector<std::uint8_t>{1, 2, 3}));
}

struct BadAddressesCase {
    const char* value;
    const char* problem; // a part of the message
};

TEST(OptionsTest, RefusesBadAddressLists) {
    // A missing end of a range, as in "01-", counts as bad digits, not as an empty entry. Repeats
    // are found across ranges too: in "0a,01-0F" the range reaches 0A again, and the message
    // writes it in upper case.
    const BadAddressesCase cases[] = {
        {"", "empty entry"},
        {"01,,02", "empty entry"},
        {"01,", "empty entry"},
        {",01", "empty entry"},
        {"00", "outside 01..F7"},
        {"F8", "outside 01..F7"},
        {"FF", "outside 01..F7"},
        {"00-03", "outside 01..F7"},
        {"F0-F8", "outside 01..F7"},
        {"001", "one or two hex digits"},
        {"0x05", "one or two hex digits"},
        {"+1", "one or two hex digits"},
        {"G1", "one or two hex digits"},
        {" 01", "one or two hex digits"},
        {"01-", "one or two hex digits"},
        {"-03", "one or two hex digits"},
        {"01-02-03", "one or two hex digits"},
        {"01;02", "one or two hex digits"},
        {"03-01", "runs downward"},
        {"05,05", "05 is given twice"},
        {"01-03,02", "02 is given twice"},
        {"0a,01-0F", "0A is given twice"},
    };
    for (const BadAddressesCase& c : cases) {
        const std::string error = ParseOptions({"--addresses", c.value}).error;
        // The message has to name the option as well as the problem.
        EXPECT_NE(error.find("for --addresses"), std::string::npos) << c.value << ": " << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.value << ": " << error;
    }
    // No value at all is a different case from the empty value in the table, and is refused too.
    EXPECT_FALSE(ParseOptions({"--addresses"}).error.empty());
}

TEST(OptionsTest, TakesEitherOneAddressOrAList) {
    const std::string both = "--address and --addresses cannot be given together";
    EXPECT_EQ(ParseOptions({"--address", "5", "--addresses", "01-03"}).error, both);
    EXPECT_EQ(ParseOptions({"--addresses=01-03", "--address=5"}).error, both);
    EXPECT_EQ(LineAddresses(ParseOptions({"--address", "17"}).options),
              (std::vector<std::uint8_t>{17}));
    // With neither option given, the line holds the default address 1.
    EXPECT_EQ(LineAddresses(ParseOptions({}).options), (std::vector<std::uint8_t>{1}));
}

} // namespace
} // namespace sensorsim

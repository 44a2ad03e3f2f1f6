// The monitor's configuration file: what a service reads instead of a long command line.
#include "cli/ConfigFile.h"

#include <gtest/gtest.h>

namespace veltrano::testing {
namespace {

// The keys the parser is told to accept; one outside this set is a fault, as the misspelt
// pasword-file below shows.
const std::set<std::string> kKeys = {"port", "broker", "user", "password-file", "interval"};

// Parses text that is expected to be sound. An ASSERT cannot be used in a function that returns a
// value, so a fault is recorded with ADD_FAILURE and empty values go back. The test fails even
// where the caller expected empty values.
cli::ConfigValues ValuesOf(std::string_view text) {
    const auto parsed = cli::ParseConfigFile(text, kKeys);
    if (const auto* fault = std::get_if<cli::ConfigFault>(&parsed)) {
        ADD_FAILURE() << "line " << fault->line << ": " << fault->reason;
        return {};
    }
    return std::get<cli::ConfigValues>(parsed);
}

TEST(ConfigFileTest, ValuesWithoutTheirBlanks) {
    // Blanks and tabs go from both ends of key and value, but the one inside "gateway 17" stays.
    // The last line counts although no line end follows it.
    const cli::ConfigValues expected = {
        {"port", "ttyUSB0"}, {"broker", "mqtt://broker.example:1884"}, {"user", "gateway 17"}};
    EXPECT_EQ(ValuesOf("port=ttyUSB0\n"
                       "  broker \t=\t mqtt://broker.example:1884  \n"
                       "user = gateway 17"),
              expected);
}

TEST(ConfigFileTest, CommentsBlankLinesAndWindowsLineEnds) {
    // A # opens a comment only as the first character after blanks; within a value it is kept, as
    // in /etc/a#b.
    const cli::ConfigValues expected = {{"port", "ttyUSB0"}, {"password-file", "/etc/a#b"}};
    EXPECT_EQ(ValuesOf("# the gateway in the machine room\r\n"
                       "\r\n"
                       "   # port = ttyS0\r\n"
                       "port = ttyUSB0\r\n"
                       " \t \r\n"
                       "password-file = /etc/a#b\r\n"),
              expected);
    // A file that sets nothing is no fault: the parser does not ask for missing keys.
    EXPECT_EQ(ValuesOf(""), cli::ConfigValues{});
    EXPECT_EQ(ValuesOf("\n\n# nothing set\n"), cli::ConfigValues{});
}

// The line number takes a person to the fault in an editor, past comments and blank lines.
TEST(ConfigFileTest, AFaultNamesItsLine) {
    using namespace std::string_view_literals;
    struct Case {
        const char* name;
        // A view with its own length, because one case holds a NUL. A plain C string would end
        // there and leave "port = a", which parses without a fault.
        std::string_view text;
        // Counted from 1 with comments and blank lines included: the misspelt key follows a
        // setting, a comment and an empty line, so it is on 4. A carriage return with its newline
        // ends one line, not two.
        int line;
        const char* named;
    };
    const Case cases[] = {
        {"unknown key", "port = a\n# b\n\npasword-file = /p\n", 4, "'pasword-file'"},
        {"no '='", "port = a\nbroker mqtt://h\n", 2, "'broker mqtt://h'"},
        {"no key", "\n = a\n", 2, "no key"},
        {"given twice", "port = a\r\nuser = u\r\nport = b\r\n", 3, "'port' is given twice"},
        {"empty value", "port = a\nuser =  \t\n", 2, "'user' has no value"},
        {"NUL in a value", "port = a\0b\n"sv, 1, "control character"},
        {"escape in a value", "user = u\nport = \x1b[1m\n", 2, "control character"},
        {"carriage return inside", "port = a\rb\n", 1, "control character"},
        {"DEL", "port = a\x7f\n", 1, "control character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = cli::ParseConfigFile(c.text, kKeys);
        ASSERT_TRUE(std::holds_alternative<cli::ConfigFault>(parsed));
        const auto& fault = std::get<cli::ConfigFault>(parsed);
        EXPECT_EQ(fault.line, c.line);
        EXPECT_NE(fault.reason.find(c.named), std::string::npos) << fault.reason;
    }
}

} // namespace
} // namespace veltrano::testing

// Where the monitor finds its broker.
#include "cli/BrokerUrl.h"

#include <gtest/gtest.h>

namespace veltrano::testing {
namespace {

// A parse gives back one of two things: a BrokerUrl for text it accepts, or a string with the
// complaint. The scheme decides tls and, when no port is written, the port as well: 1883 for mqtt,
// 8883 for mqtts.
TEST(BrokerUrlTest, HostPortAndTls) {
    struct Case {
        const char* text;
        const char* host;
        int port;
        bool tls;
    };
    // A written port wins over the scheme's own, so mqtts on 443 stays tls. Brackets keep the
    // colons of an IPv6 address apart from the one before the port and are gone from the host:
    // [::1]:1884 gives ::1 and 1884. One closing slash is accepted and dropped.
    const Case cases[] = {
        {"mqtt://broker.example", "broker.example", 1883, false},
        {"mqtts://broker.example", "broker.example", 8883, true},
        {"mqtt://broker.example:1884", "broker.example", 1884, false},
        {"mqtts://10.0.0.7:443", "10.0.0.7", 443, true},
        {"mqtt://[::1]:1884", "::1", 1884, false},
        {"mqtts://[fe80::1]", "fe80::1", 8883, true},
        {"mqtt://host/", "host", 1883, false},
        {"mqtt://host:1/", "host", 1, false},
        {"mqtt://my_broker-2:65535", "my_broker-2", 65535, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = cli::ParseBrokerUrl(c.text);
        // Stops the test here, since std::get below would throw on the other alternative; the
        // complaint is fetched only on failure.
        ASSERT_TRUE(std::holds_alternative<cli::BrokerUrl>(parsed))
            << std::get<std::string>(parsed);
        const auto& url = std::get<cli::BrokerUrl>(parsed);
        EXPECT_EQ(url.host, c.host);
        EXPECT_EQ(url.port, c.port);
        EXPECT_EQ(url.tls, c.tls);
    }
}

TEST(BrokerUrlTest, RefusesWhatIsNoBroker) {
    struct Case {
        const char* text;
        // A piece the complaint must contain. 0 and 65536 are answered with the range, while the
        // six digits of 123456 get the whole text quoted, as the letter x does.
        const char* named;
    };
    // The form is shown with what was given; a port out of range is said as such.
    const Case cases[] = {
        {"tcp://x", "'tcp://x'"},
        {"broker.example", "'broker.example'"},
        {"mqtt://", "'mqtt://'"},
        {"mqtt://h:0", "1 to 65535, not 0"},
        {"mqtt://h:65536", "1 to 65535, not 65536"},
        {"mqtt://h:x", "'mqtt://h:x'"},
        {"mqtt://h:", "'mqtt://h:'"},
        {"mqtt://h:123456", "'mqtt://h:123456'"},
        {"mqtt://h/path", "'mqtt://h/path'"},
        {"mqtt://h//", "'mqtt://h//'"},
        {"mqtt://user@h", "'mqtt://user@h'"},
        {"mqtt://[::1", "'mqtt://[::1'"},
        {"mqtt://[]:1883", "'mqtt://[]:1883'"},
        {"mqtt://[::1]1884", "'mqtt://[::1]1884'"},
        {"mqtt://[::1]:", "'mqtt://[::1]:'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = cli::ParseBrokerUrl(c.text);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
        EXPECT_NE(std::get<std::string>(parsed).find(c.named), std::string::npos)
            << std::get<std::string>(parsed);
    }
}

} // namespace
} // namespace veltrano::testing

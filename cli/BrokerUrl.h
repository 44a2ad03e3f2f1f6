#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace veltrano::cli {

// Where the broker is: mqtt://host[:port] (plain, port 1883 unless given) or
// mqtts://host[:port] (TLS, port 8883). The host is a name, an IPv4 address or an IPv6 address
// in brackets ("mqtt://[::1]:1884"). Nothing may follow the port but a single '/'.
struct BrokerUrl {
    std::string host;
    int port = 1883;
    bool tls = false;
};

std::variant<BrokerUrl, std::string> ParseBrokerUrl(std::string_view text);

} // namespace veltrano::cli

/*
 * Turns a broker URL into host, port and TLS flag, or into a sentence that says what is wrong with
 * it. The text is taken apart from the left: the scheme sets the default port, a leading bracket
 * decides how host and port are divided, and a port that is given then replaces the default.
 * Nothing is resolved or connected to here.
 */
#include "cli/BrokerUrl.h"

#include <algorithm>
#include <cctype>

namespace veltrano::cli {

namespace {

constexpr int kPlainPort = 1883;
constexpr int kTlsPort = 8883;
constexpr int kHighestPort = 65535;

bool IsHostCharacter(char c) {
    // The cast matters: isalnum has undefined behaviour for a negative char.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.' || c == '_';
}

} // namespace

std::variant<BrokerUrl, std::string> ParseBrokerUrl(std::string_view text) {
    const std::string shown(text);
    const std::string fault =
        "a broker is mqtt://HOST[:PORT] or mqtts://HOST[:PORT], not '" + shown + "'";
    BrokerUrl url;
    std::string_view rest;
    if (text.starts_with("mqtt://")) {
        rest = text.substr(7);
    } else if (text.starts_with("mqtts://")) {
        rest = text.substr(8);
        url.tls = true;
    } else {
        return fault;
    }
    url.port = url.tls ? kTlsPort : kPlainPort;
    if (rest.ends_with('/'))
        rest.remove_suffix(1);

    std::string_view host;
    std::string_view port;
    if (rest.starts_with('[')) {
        const auto close = rest.find(']');
        if (close == std::string_view::npos)
            return fault;
        // For "[::1]:1884" close is 4, so the host is "::1" without its brackets and after is
        // ":1884".
        host = rest.substr(1, close - 1);
        const std::string_view after = rest.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':')
                return fault;
            port = after.substr(1);
            if (port.empty())
                return fault;
        }
        if (host.empty() || !std::all_of(host.begin(), host.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == ':' || c == '.';
            }))
            return fault;
    } else {
        // An IPv6 address without brackets fails below: "::1" leaves an empty host, "fe80::1" the
        // port ":1".
        const auto colon = rest.find(':');
        host = rest.substr(0, colon);
        if (colon != std::string_view::npos) {
            port = rest.substr(colon + 1);
            if (port.empty())
                return fault;
        }
        if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostCharacter))
            return fault;
    }
    if (!port.empty()) {
        // Five digits at most keep std::stoi from overflowing: 99999 still converts and is then
        // refused by the range check.
        if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) {
                return std::isdigit(static_cast<unsigned char>(c)) != 0;
            }))
            return fault;
        const int number = std::stoi(std::string(port));
        if (number < 1 || number > kHighestPort)
            return "the broker's port is 1 to 65535, not " + std::string(port);
        url.port = number;
    }
    url.host = host;
    return url;
}

} // namespace veltrano::cli

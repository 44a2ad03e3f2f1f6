// The monitor's configuration file on any bytes a file may hold, and each of its lines, and
// what follows a line's '=', as an address list and as a broker. Besides not crashing: what a
// parser takes is what a service runs with, so it must be clean and must read back the same
// when written out again; a refused file names a line it has that is neither blank nor a
// comment.
#include "FuzzCheck.h"

#include "cli/AddressList.h"
#include "cli/BrokerUrl.h"
#include "cli/ConfigFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using veltrano::fuzz::Check;
using namespace veltrano::cli;

// The keys `veltrano-cli monitor --config` takes.
const std::set<std::string> kMonitorKeys = {
    "port",     "baud",      "address",       "timeout",    "verbose", "interval",
    "broker",   "client-id", "topic-prefix",  "keep-alive", "ca-file", "cert-file",
    "key-file", "user",      "password-file", "buffer"};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// A tab between words is a blank, as everywhere in the file; other control characters are no
// part of a value a service could use.
bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7F;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void CheckValues(const ConfigValues& values) {
    std::string written;
    for (const auto& [key, value] : values) {
        Check(kMonitorKeys.count(key) == 1, "every key is one of the command's");
        Check(!value.empty(), "no value is empty");
        Check(!IsBlank(value.front()) && !IsBlank(value.back()),
              "no value begins or ends with a blank");
        Check(std::none_of(value.begin(), value.end(), IsControl),
              "no value holds a control character");
        written += key + " = " + value + "\n";
    }
    const auto again = ParseConfigFile(written, kMonitorKeys);
    Check(std::holds_alternative<ConfigValues>(again) && std::get<ConfigValues>(again) == values,
          "values written out as a file read back the same");
}

void CheckFault(const ConfigFault& fault, const std::vector<std::string_view>& lines) {
    Check(fault.line >= 1 && static_cast<std::size_t>(fault.line) <= lines.size(),
          "a fault's line is one of the file's");
    Check(!fault.reason.empty(), "a fault says what is wrong");
    std::string_view line = lines[static_cast<std::size_t>(fault.line) - 1];
    while (!line.empty() && IsBlank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.back()))
        line.remove_suffix(1);
    Check(!line.empty() && line.front() != '#', "a fault is never a blank line or a comment");
}

void CheckAddresses(std::string_view text) {
    const auto parsed = ParseAddressList(text);
    if (const auto* fault = std::get_if<std::string>(&parsed)) {
        Check(!fault->empty(), "a refused address list says why");
        return;
    }
    const auto& addresses = std::get<std::vector<std::uint8_t>>(parsed);
    Check(!addresses.empty(), "a list taken holds an address");
    std::set<std::uint8_t> seen;
    std::string written;
    for (const std::uint8_t address : addresses) {
        Check(address >= 0x01 && address <= 0xF7, "every address is 01 to F7");
        Check(seen.insert(address).second, "no address twice");
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", address);
        written += (written.empty() ? "" : ",") + std::string(hex);
    }
    const auto again = ParseAddressList(written);
    Check(std::holds_alternative<std::vector<std::uint8_t>>(again) &&
              std::get<std::vector<std::uint8_t>>(again) == addresses,
          "the addresses written as a list read back the same");
}

void CheckBroker(std::string_view text) {
    const auto parsed = ParseBrokerUrl(text);
    if (const auto* fault = std::get_if<std::string>(&parsed)) {
        Check(!fault->empty(), "a refused broker says why");
        return;
    }
    const auto& url = std::get<BrokerUrl>(parsed);
    Check(!url.host.empty(), "a broker has a host");
    Check(url.port >= 1 && url.port <= 65535, "a broker's port is 1 to 65535");
    Check(url.host.find_first_of("/[]@ ") == std::string::npos,
          "a host is a name or an address, nothing around it");
    const bool ipv6 = url.host.find(':') != std::string::npos;
    const std::string written = (url.tls ? "mqtts://" : "mqtt://") +
                                (ipv6 ? "[" + url.host + "]" : url.host) + ":" +
                                std::to_string(url.port);
    const auto again = ParseBrokerUrl(written);
    Check(std::holds_alternative<BrokerUrl>(again) && std::get<BrokerUrl>(again).host == url.host &&
              std::get<BrokerUrl>(again).port == url.port &&
              std::get<BrokerUrl>(again).tls == url.tls,
          "a broker written out reads back the same");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The program reads no more of a file than this.
    if (size > kMostConfigFileBytes)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> lines = Lines(text);
    const auto parsed = ParseConfigFile(text, kMonitorKeys);
    if (const auto* fault = std::get_if<ConfigFault>(&parsed))
        CheckFault(*fault, lines);
    else
        CheckValues(std::get<ConfigValues>(parsed));
    for (const std::string_view line : lines) {
        const std::size_t equals = line.find('=');
        for (const std::string_view part :
             {line, equals == std::string_view::npos ? line : line.substr(equals + 1)}) {
            CheckAddresses(part);
            CheckBroker(part);
        }
    }
    return 0;
}

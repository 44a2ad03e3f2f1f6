#include "sim/Options.h"

#include "sim/AddressList.h"
#include "sim/BaudCodes.h"
#include "sim/FrozenStatus.h"

#include <charconv>
#include <functional>
#include <map>
#include <string_view>

namespace sensorsim {

namespace {

// The whole text must be the number. from_chars skips no leading blanks and takes no plus sign, it
// reports overflow as an error, and for "12x" it stops before the x, which the end check catches.
std::optional<long> ParseNumber(std::string_view text, int base = 10) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Both bounds are included. Malformed text and a number out of range give the same empty result,
// so the user sees one kind of message for both.
std::optional<long> ParseInRange(std::string_view text, long low, long high, int base = 10) {
    const auto value = ParseNumber(text, base);
    if (!value || *value < low || *value > high)
        return std::nullopt;
    return value;
}

// The prefix is optional, as the number is read as hexadecimal either way: "0102" and "0x102" both
// give 258. A bare "0x" leaves empty text, which is refused.
std::optional<long> ParseHexWord(std::string_view text) {
    if (text.starts_with("0x") || text.starts_with("0X"))
        text.remove_prefix(2);
    return ParseInRange(text, 0, 0xFFFF, 16);
}

using Setter = std::function<bool(SimOptions&, const std::string&)>;

const std::map<std::string, Setter, std::less<>>& ValueOptions() {
    static const std::map<std::string, Setter, std::less<>> options = {
        {"--name",
         [](SimOptions& o, const std::string& v) {
             o.name = v;
             return !v.empty() && v.find('/') == std::string::npos && v != "." && v != "..";
         }},
        {"--dir",
         [](SimOptions& o, const std::string& v) {
             o.dir = v;
             return !v.empty();
         }},
        {"--address",
         [](SimOptions& o, const std::string& v) {
             const auto n = ParseInRange(v, 1, 247);
             o.address = static_cast<std::uint8_t>(n.value_or(1));
             return n.has_value();
         }},
        {"--addresses",
         [](SimOptions& o, const std::string& v) {
             AddressListParse list = ParseAddressList(v);
             o.addresses = std::move(list.addresses);
             return list.problem.empty();
         }},
        {"--baud-code",
         [](SimOptions& o, const std::string& v) {
             const auto n = ParseInRange(v, 0, static_cast<long>(BaudCodeCount()) - 1);
             o.baudCode = static_cast<int>(n.value_or(kDefaultBaudCode));
             return n.has_value();
         }},
        {"--baud",
         [](SimOptions& o, const std::string& v) {
             const auto rate = ParseNumber(v);
             const auto code = rate ? BaudCodeOfRate(static_cast<int>(*rate)) : std::nullopt;
             o.baudCode = code.value_or(kDefaultBaudCode);
             return code.has_value();
         }},
        {"--version",
         [](SimOptions& o, const std::string& v) {
             const auto n = ParseHexWord(v);
             o.firmwareVersion = static_cast<std::uint16_t>(n.value_or(0));
             return n.has_value();
         }},
        {"--seed",
         [](SimOptions& o, const std::string& v) {
             const auto n = ParseInRange(v, 0, 0xFFFFFFFF);
             o.seed = static_cast<std::uint32_t>(n.value_or(0));
             return n.has_value();
         }},
        {"--fault",
         [](SimOptions& o, const std::string& v) {
             const auto kind = ParseFaultKind(v);
             o.fault.kind = kind.value_or(FaultKind::None);
             return kind.has_value();
         }},
        {"--fault-ms",
         [](SimOptions& o, const std::string& v) {
             const auto n = ParseInRange(v, 1, 60000);
             o.fault.delay = std::chrono::milliseconds(n.value_or(0));
             return n.has_value();
         }},
        {"--fault-every",
         [](SimOptions& o, const std::string& v) {
             const auto n = ParseInRange(v, 1, 1000000);
             o.fault.every = static_cast<int>(n.value_or(1));
             return n.has_value();
         }},
        {"--total-floors",
         [](SimOptions& o, const std::string& v) {
             const auto n = ParseInRange(v, 0, 0xFFFF);
             o.totalFloors = static_cast<std::uint16_t>(n.value_or(0));
             return n.has_value();
         }},
        {"--turnaround",
         [](SimOptions& o, const std::string& v) {
             const auto n = ParseInRange(v, 0, 10000);
             o.turnaround = std::chrono::milliseconds(n.value_or(0));
             return n.has_value();
         }},
    };
    return options;
}

} // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions parsed;
    bool addressGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (arg == "-h" || arg == "--help") {
            parsed.options.help = true;
            continue;
        }
        if (arg == "--frozen") {
            parsed.options.frozen = true;
            continue;
        }
        if (arg == "--pace") {
            parsed.options.paced = true;
            continue;
        }
        if (arg == "-v" || arg == "--verbose") {
            parsed.options.verbose = true;
            continue;
        }
        std::optional<std::string> value;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
        }
        const auto option = ValueOptions().find(arg);
        if (option == ValueOptions().end()) {
            parsed.error = "unknown option '" + arg + "'";
            return parsed;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                parsed.error = "option " + arg + " needs a value";
                return parsed;
            }
            value = args[++i];
        }
        if (!option->second(parsed.options, *value)) {
            parsed.error = "invalid value '" + *value + "' for " + arg;
            if (arg == "--addresses")
                parsed.error += ": " + ParseAddressList(*value).problem;
            return parsed;
        }
        addressGiven = addressGiven || arg == "--address";
    }
    if (addressGiven && !parsed.options.addresses.empty())
        parsed.error = "--address and --addresses cannot be given together";
    return parsed;
}

std::vector<std::uint8_t> LineAddresses(const SimOptions& options) {
    if (options.addresses.empty())
        return {options.address};
    return options.addresses;
}

// The text is a raw string, so its line breaks and indentation are printed as they stand. The
// frozen readings are inserted from FrozenStatusText rather than written out here.
std::string HelpText() {
    return R"(Usage: sensor-sim [options]

Simulates the elevator-car motion and floor-detection sensor on a pseudo-terminal. The
sensor answers Modbus-RTU functions 03, 06 and 10. The port is published as a symlink
<dir>/<name> to the pty device; the device path is printed on stdout. Runs until SIGINT
or SIGTERM, then removes its entry.

Options:
  --name NAME        port name in the virtual-port directory (default ttyVS0)
  --dir DIR          virtual-port directory (default $XDG_RUNTIME_DIR/veltrano/ports,
                     or /tmp/runtime-<user>/veltrano/ports when XDG_RUNTIME_DIR is unset)
  --address N        bus address 1..247 (default 1)
  --addresses LIST   several sensors on one line, at these addresses in hex, one or two
                     digits each, 01..F7: single ones and ranges joined by commas (01-08,
                     01,02,05, 01-03,07). Each has its own registers and car and answers
                     only to its address; with several, address 0 gets no answer, as their
                     replies would collide. Not with --address
  --baud-code N      line rate code 0..7 = 1200 2400 4800 9600 19200 38400 57600 115200
  --baud RATE        the same by its rate, one of those eight
                     (default 3 = 9600); the sensor is silent at any other rate
  --version HEX      firmware version word in register 0xFF (default 0102)
  --frozen           fixed readings instead of a travelling car (values below)
  --seed N           seed of the car's trips and noise (default: random, printed on stderr);
                     with several sensors the n-th car (from 0) takes the seed plus n
  --fault KIND       none | split | bad-crc | silent | exception | noise | slow | mixed |
                     lost-writes
                       split      reply cut in two halves by a pause (default 1200 ms)
                       bad-crc    reply with a corrupted checksum
                       silent     requests executed, never answered
                       exception  requests refused with exception 04, nothing executed
                       noise      1 to 8 random bytes before the reply
                       slow       reply delayed (default 800 ms)
                       mixed      each faulty reply has the next of the six, in turn
                       lost-writes  writes acknowledged, nothing of them kept
  --fault-ms MS      the pause of split or the delay of slow
  --fault-every N    only every N-th reply is faulty (default 1: all)
  --turnaround MS    delay between a request and its reply (default 5)
  --pace             the line's own timing: a request counts as received once its bytes
                     could have crossed the line, and the reply goes out a byte a character
                     time (10 bits) apart, as on a real line at the sensor's rate
  --total-floors N   the total-floors register reads N (0..65535) at start, whatever the
                     floor table holds: a sensor that reports more floors than it can have
  -v, --verbose      trace every frame received and sent on stderr
  -h, --help         this text

Frozen readings (status registers 3..30, factory floor table):
)" + FrozenStatusText() +
           "Floor and height follow the floor table in force.\n";
}

} // namespace sensorsim

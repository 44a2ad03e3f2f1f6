#pragma once

#include "sim/Faults.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sensorsim {

struct SimOptions {
    std::string name = "ttyVS0";
    std::optional<std::string> dir; // unset: DefaultPortDirectory()
    std::uint8_t address = 1;
    // Several sensors sharing the line, in the order given; empty: the one sensor at `address`.
    std::vector<std::uint8_t> addresses;
    int baudCode = 3;
    std::uint16_t firmwareVersion = 0x0102;
    bool frozen = false;
    std::optional<std::uint32_t> seed; // unset: a random seed
    FaultSettings fault;
    std::chrono::milliseconds turnaround{5};
    // What the total-floors register reads at start instead of the factory table's count.
    std::optional<std::uint16_t> totalFloors;
    bool paced = false;   // the line's own timing: bytes a character time apart
    bool verbose = false; // trace frames on stderr
    bool help = false;
};

struct ParsedOptions {
    SimOptions options;
    std::string error; // empty when the command line was valid
};

// Accepts "--opt value" and "--opt=value".
ParsedOptions ParseOptions(const std::vector<std::string>& args);

// The addresses of the sensors on the line: those of --addresses, or the one of --address.
std::vector<std::uint8_t> LineAddresses(const SimOptions& options);

std::string HelpText();

} // namespace sensorsim

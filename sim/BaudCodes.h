#pragma once

#include <array>
#include <optional>

namespace sensorsim {

// The sensor's baud-rate register holds an index into this list; the service tool offers the
// same rates in the same order, so the index doubles as the code it writes and probes for.
inline constexpr std::array<int, 8> kBaudRates = {1200,  2400,  4800,  9600,
                                                  19200, 38400, 57600, 115200};

inline constexpr int kDefaultBaudCode = 3; // 9600

inline std::optional<int> BaudRateOfCode(int code) {
    if (code < 0 || code >= static_cast<int>(kBaudRates.size()))
        return std::nullopt;
    return kBaudRates[static_cast<std::size_t>(code)];
}

} // namespace sensorsim

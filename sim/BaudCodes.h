#pragma once

#include <array>
#include <optional>

namespace sensorsim {

// The sensor keeps its line rate as a code in register 0x11: the index into this table.
inline constexpr std::array<int, 8> kBaudRates = {1200,  2400,  4800,  9600,
                                                  19200, 38400, 57600, 115200};

inline constexpr int kDefaultBaudCode = 3; // 9600

constexpr int BaudCodeCount() {
    return static_cast<int>(kBaudRates.size());
}

constexpr std::optional<int> BaudRateOfCode(int code) {
    if (code < 0 || code >= BaudCodeCount())
        return std::nullopt;
    return kBaudRates[static_cast<std::size_t>(code)];
}

constexpr std::optional<int> BaudCodeOfRate(int rate) {
    for (int code = 0; code < BaudCodeCount(); ++code)
        if (kBaudRates[static_cast<std::size_t>(code)] == rate)
            return code;
    return std::nullopt;
}

} // namespace sensorsim

#pragma once

#include "shell/Conversions.h"
#include "shell/FormDesign.h"

#include <optional>

namespace sensorsim {

// The sensor's baud-rate register holds an index into the rate list that the service tool
// offers in the same order, so the index doubles as the code the tool writes and probes for.
inline int BaudCodeCount() {
    return static_cast<int>(veltrano::BaudRateItems().size());
}

inline constexpr int kDefaultBaudCode = 3; // 9600

inline std::optional<int> BaudRateOfCode(int code) {
    if (code < 0 || code >= BaudCodeCount())
        return std::nullopt;
    return veltrano::StrToInt(veltrano::BaudRateItems()[static_cast<std::size_t>(code)]);
}

} // namespace sensorsim

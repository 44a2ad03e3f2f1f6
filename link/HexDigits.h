#pragma once

#include <cstdint>
#include <optional>

namespace veltrano {

inline constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

// Value of one hexadecimal digit, upper or lower case; nothing for any other character.
constexpr std::optional<std::uint8_t> HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return static_cast<std::uint8_t>(c - '0');
    if (c >= 'A' && c <= 'F')
        return static_cast<std::uint8_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f')
        return static_cast<std::uint8_t>(c - 'a' + 10);
    return std::nullopt;
}

} // namespace veltrano

#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace veltrano {

// Raised when a text that a handler takes as a number is not one. The message reads
// "'<text>' is not a valid integer value".
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(std::string_view text);
};

// Text to a signed 32-bit integer: leading blanks, an optional sign, then decimal digits or
// hexadecimal digits after "$", "x", "X", "0x" or "0X". Nothing may follow; an empty text or
// a value outside 32 bits is refused with ConversionError.
std::int32_t StrToInt(std::string_view text);

// The same, with nothing for a text that is not a number.
std::optional<std::int32_t> TryStrToInt(std::string_view text);

// Decimal text of a number as the window shows it: up to 15 significant digits, no trailing
// zeros, no exponent for the values that occur, "-" for negatives.
std::string FormatDecimal(double value, char decimalSeparator = '.');

} // namespace veltrano

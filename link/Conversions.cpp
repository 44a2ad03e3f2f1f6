#include "link/Conversions.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

namespace veltrano {

namespace {

// Length of the hexadecimal prefix at the start of text, 0 when the digits are decimal.
std::size_t HexPrefixLength(std::string_view text) {
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X'))
        return 1;
    if (text.starts_with("0x") || text.starts_with("0X"))
        return 2;
    return 0;
}

// Magnitude of a run of digits, or nothing when the run is empty, holds a non-digit (a sign
// included) or exceeds limit.
std::optional<std::uint64_t> ParseMagnitude(std::string_view digits, int base,
                                            std::uint64_t limit) {
    std::uint64_t magnitude = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, magnitude, base);
    if (digits.empty() || error != std::errc() || stop != end || magnitude > limit)
        return std::nullopt;
    return magnitude;
}

// The 15 significant digits of a finite non-zero magnitude, trailing zeros dropped, and
// the decimal exponent of the first digit.
struct SignificantDigits {
    std::string digits;
    int exponent = 0;
};

SignificantDigits ToSignificantDigits(double magnitude) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const auto exponentMark = text.find('e');

    SignificantDigits out;
    for (char c : text.substr(0, exponentMark))
        if (c != '.')
            out.digits.push_back(c);
    while (out.digits.size() > 1 && out.digits.back() == '0')
        out.digits.pop_back();
    std::string_view exponentText = text.substr(exponentMark + 1);
    if (exponentText.starts_with('+'))
        exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), out.exponent);
    return out;
}

std::string FixedNotation(const SignificantDigits& value, char separator) {
    const auto& digits = value.digits;
    if (value.exponent < 0) {
        // Appended rather than added to a literal: there GCC 12 at -O3 sees an overlapping
        // copy that is none (-Wrestrict).
        std::string text = "0";
        text += separator;
        text.append(static_cast<std::size_t>(-value.exponent - 1), '0');
        return text + digits;
    }
    const auto integerDigits = static_cast<std::size_t>(value.exponent) + 1;
    if (digits.size() <= integerDigits)
        return digits + std::string(integerDigits - digits.size(), '0');
    return digits.substr(0, integerDigits) + separator + digits.substr(integerDigits);
}

// Mantissa with one integer digit, then "E" and the exponent without plus sign or padding:
// 1.5E20, 1E-6.
std::string ScientificNotation(const SignificantDigits& value, char separator) {
    std::string text = value.digits.substr(0, 1);
    if (value.digits.size() > 1)
        text += separator + value.digits.substr(1);
    return text + "E" + std::to_string(value.exponent);
}

} // namespace

// Appended for the same reason as in FixedNotation.
ConversionError::ConversionError(std::string_view text)
    : std::runtime_error(std::string("'").append(text).append("' is not a valid integer value")) {}

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
    std::string_view rest = text;
    while (rest.starts_with(' '))
        rest.remove_prefix(1);

    bool negative = false;
    if (rest.starts_with('-') || rest.starts_with('+')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }

    const std::size_t prefix = HexPrefixLength(rest);
    if (prefix > 0) {
        // Hexadecimal digits give a 32-bit pattern: "$FFFFFFFF" is -1 and "-$FFFFFFFF" is 1.
        const auto pattern = ParseMagnitude(rest.substr(prefix), 16, 0xFFFFFFFFu);
        if (!pattern)
            return std::nullopt;
        const auto value = static_cast<std::uint32_t>(*pattern);
        return static_cast<std::int32_t>(negative ? 0u - value : value);
    }

    // Decimal digits are a magnitude: the negative range reaches one further than the positive.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    const auto magnitude = ParseMagnitude(rest, 10, limit);
    if (!magnitude)
        return std::nullopt;
    const auto signedValue = static_cast<std::int64_t>(*magnitude);
    return static_cast<std::int32_t>(negative ? -signedValue : signedValue);
}

std::int32_t StrToInt(std::string_view text) {
    if (const auto value = TryStrToInt(text))
        return *value;
    throw ConversionError(text);
}

std::string FormatDecimal(double value, char decimalSeparator) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    // Also catches -0.0, which shows without a sign.
    if (value == 0.0)
        return "0";

    const SignificantDigits digits = ToSignificantDigits(std::fabs(value));
    // Fixed notation while the integer part fits in the 15 digits and the value is not
    // below 0.00001; beyond that the general format switches to an exponent.
    const bool fixed = digits.exponent >= -5 && digits.exponent < 15;
    const std::string text = fixed ? FixedNotation(digits, decimalSeparator)
                                   : ScientificNotation(digits, decimalSeparator);
    return value < 0 ? "-" + text : text;
}

} // namespace veltrano

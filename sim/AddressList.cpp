#include "sim/AddressList.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>

namespace sensorsim {

namespace {

constexpr unsigned kLowestAddress = 0x01;
constexpr unsigned kHighestAddress = 0xF7; // 248..255 are reserved on a Modbus line

std::string Hex(unsigned address) {
    std::array<char, 3> text{};
    std::snprintf(text.data(), text.size(), "%02X", address);
    return text.data();
}

// One or two hex digits; from_chars alone would also take a sign or more digits.
std::optional<unsigned> ParseAddress(std::string_view text, std::string& problem) {
    bool digits = !text.empty() && text.size() <= 2;
    for (const char c : text)
        digits = digits && std::isxdigit(static_cast<unsigned char>(c));
    if (!digits) {
        // Appended to a new string: GCC 12 at -O3 takes "'" + string, and the assignment of a
        // literal, for an overflow.
        std::string message(1, '\'');
        message += text;
        message += "' is not an address of one or two hex digits";
        problem = std::move(message);
        return std::nullopt;
    }
    unsigned value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (value < kLowestAddress || value > kHighestAddress) {
        problem = "address " + Hex(value) + " is outside 01..F7";
        return std::nullopt;
    }
    return value;
}

} // namespace

AddressListParse ParseAddressList(std::string_view text) {
    AddressListParse parsed;
    std::array<bool, kHighestAddress + 1> taken{};
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        if (item.empty())
            return {{}, "the list has an empty entry"};
        const std::size_t dash = item.find('-');
        const auto first = ParseAddress(item.substr(0, dash), parsed.problem);
        const auto last = dash == std::string_view::npos
                              ? first
                              : ParseAddress(item.substr(dash + 1), parsed.problem);
        if (!first || !last)
            return {{}, parsed.problem};
        if (*last < *first)
            return {{}, "range " + std::string(item) + " runs downward"};
        for (unsigned address = *first; address <= *last; ++address) {
            if (taken[address])
                return {{}, "address " + Hex(address) + " is given twice"};
            taken[address] = true;
            parsed.addresses.push_back(static_cast<std::uint8_t>(address));
        }
        if (comma == std::string_view::npos)
            return parsed;
        text.remove_prefix(comma + 1);
    }
}

std::string FormatAddressList(std::span<const std::uint8_t> addresses) {
    std::string text;
    for (std::size_t i = 0; i < addresses.size();) {
        std::size_t end = i + 1;
        while (end < addresses.size() && addresses[end] == addresses[end - 1] + 1)
            ++end;
        if (!text.empty())
            text += ',';
        text += Hex(addresses[i]);
        if (end - i > 1)
            text += '-' + Hex(addresses[end - 1]);
        i = end;
    }
    return text;
}

} // namespace sensorsim

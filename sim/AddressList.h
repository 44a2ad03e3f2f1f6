#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sensorsim {

struct AddressListParse {
    std::vector<std::uint8_t> addresses; // in the order given
    std::string problem;                 // empty when the list was valid
};

// Bus addresses as installers write them on a line's plan: hex, one or two digits each,
// single addresses and ranges joined by commas, e.g. "01-03,07,0A". Each lies in 01..F7 and
// appears once; a range runs upward.
AddressListParse ParseAddressList(std::string_view text);

// The same notation, with runs of consecutive addresses written as ranges: "01-03,07,0A".
std::string FormatAddressList(std::span<const std::uint8_t> addresses);

} // namespace sensorsim

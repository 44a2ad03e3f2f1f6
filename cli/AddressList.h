#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace veltrano::cli {

// The bus addresses of the sensors on one line, as a person writes them: hex addresses from
// 01 to F7, one or two digits each, separated by commas, and ranges of them ("01-03,07").
// In the order written; an address given twice is an error, since it would be read twice
// a round and published as two sensors.
//
// The addresses, or the reason the text is not such a list.
std::variant<std::vector<std::uint8_t>, std::string> ParseAddressList(std::string_view text);

} // namespace veltrano::cli

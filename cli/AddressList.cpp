/*
 * Turns a comma-separated text of hex device addresses and ranges into a list of bytes, or into a
 * message saying what is wrong. ParseAddressList cuts the text into items and passes each address
 * through AddressOf, which trims it before applying the shared address rule. The first bad item
 * ends the parse, so a caller gets either the whole list, in the order written, or just the
 * message.
 */
#include "cli/AddressList.h"

#include "link/Codec.h"
#include "link/ModbusRequest.h"

#include <algorithm>

namespace veltrano::cli {

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    // Blank text has to leave here, since substr throws when its start is npos.
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::optional<std::uint8_t> AddressOf(std::string_view text) {
    // The window's own rule for a device address.
    const auto address = DeviceAddressText(Trimmed(text));
    if (!address)
        return std::nullopt;
    return static_cast<std::uint8_t>(std::stoi(*address, nullptr, 16));
}

std::string NotAnAddress(std::string_view text) {
    return "an address is one or two hex digits from 01 to F7, not '" + std::string(text) + "'";
}

} // namespace

std::variant<std::vector<std::uint8_t>, std::string> ParseAddressList(std::string_view text) {
    std::vector<std::uint8_t> addresses;
    if (Trimmed(text).empty())
        return std::string("no address given");
    std::size_t start = 0;
    // With `<=`, the empty item after a trailing comma is examined too: "01," has size 3 and start
    // becomes 3. After the last item start is size + 1, which ends the loop.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view item = text.substr(start, comma - start);
        // Only the first dash splits, so "01-03-05" has "03-05" as its upper end.
        const std::size_t dash = item.find('-');
        std::uint8_t first = 0;
        std::uint8_t last = 0;
        if (dash == std::string_view::npos) {
            const auto address = AddressOf(item);
            if (!address)
                return NotAnAddress(Trimmed(item));
            first = last = *address;
        } else {
            const auto low = AddressOf(item.substr(0, dash));
            const auto high = AddressOf(item.substr(dash + 1));
            if (!low)
                return NotAnAddress(Trimmed(item.substr(0, dash)));
            if (!high)
                return NotAnAddress(Trimmed(item.substr(dash + 1)));
            if (*high < *low)
                return "the range '" + std::string(Trimmed(item)) + "' runs backwards";
            first = *low;
            last = *high;
        }
        // An int counter can pass 255, where a byte would wrap round.
        for (int address = first; address <= last; ++address) {
            const auto byte = static_cast<std::uint8_t>(address);
            // Overlaps count as repeats: "01-03,02" is refused at 02.
            if (std::find(addresses.begin(), addresses.end(), byte) != addresses.end())
                return "the address " + HexByte(byte) + " is given twice";
            addresses.push_back(byte);
        }
        start = comma + 1;
    }
    return addresses;
}

} // namespace veltrano::cli

#include "link/PortNames.h"

#include <algorithm>

namespace veltrano {

namespace {

// ASCII only on purpose: port names are ASCII, and a locale-dependent lowering would make the
// order depend on the machine the tool runs on.
unsigned char Lowered(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

} // namespace

bool PortNameLess(std::string_view left, std::string_view right) {
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                        [](char a, char b) { return Lowered(a) < Lowered(b); });
}

void SortPortNames(std::vector<std::string>& names) {
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string& a, const std::string& b) { return PortNameLess(a, b); });
}

} // namespace veltrano

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veltrano {

// Port names order as the user expects from the Windows tool: ignoring letter case and
// character by character, so "COM10" comes before "COM2".
bool PortNameLess(std::string_view left, std::string_view right);

void SortPortNames(std::vector<std::string>& names);

} // namespace veltrano

#pragma once

#include <cstdint>
#include <vector>

namespace veltrano {

// The program's growable byte array: reply buffers, fixed-text frames and the probe buffer.
using TMybuf = std::vector<std::uint8_t>;

} // namespace veltrano

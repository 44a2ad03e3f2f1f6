#pragma once

#include "link/Bytes.h"

#include <cstdint>
#include <span>

namespace sensorsim {

// Modbus-RTU closes every frame with its CRC-16/MODBUS, low byte first.
void AppendCrc(veltrano::TMybuf& frame);

// True when the last two bytes are the CRC of everything before them.
bool HasValidCrc(std::span<const std::uint8_t> frame);

} // namespace sensorsim

#pragma once

namespace veltrano {

// Where the sensor keeps its floor table: register 0x20 + i holds the display floor of
// physical floor i, register 0x90 + i its height in 0.1 m.
inline constexpr int kDisplayFloorsRegister = 0x20;
inline constexpr int kHeightsRegister = 0x90;

} // namespace veltrano

#pragma once

namespace veltrano::testing {

// The status read of device 01: 28 registers from register 3.
inline constexpr const char* kStatusRequest = "01 03 00 03 00 1C B4 03";

// The documented status reply, byte k of the reply at index k: direction up, floor -2 (FE),
// physical floor 3, display mode 1, both calibrations, pitch -5, roll 7, vibration 1234,
// speed 150, height 515, stuck floor, X -10, Y 5, Z 98, no limit, ten-minute extremes 112 and
// 85, door open.
inline constexpr const char* kExampleStatus =
    "01 03 38 00 01 00 FE 00 03 00 00 00 01 01 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "00 00 00 FF FB 00 07 04 D2 00 96 02 03 00 01 FF F6 00 05 00 62 00 00 00 70 00 55 00 01 3D "
    "77";

} // namespace veltrano::testing

#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace veltrano::sensor {

// The sensor's holding registers, by what they hold. Every register a request names comes
// from here; the virtual sensor keeps a map of its own.

inline constexpr std::uint16_t kTotalFloors = 0x0000;   // low byte: floors of the shaft
inline constexpr std::uint16_t kDetectionMode = 0x0002; // 0 automatic, 1 configured heights
inline constexpr std::uint16_t kDisplayMode = 0x0007;   // 0 physical, 1 display floors
inline constexpr std::uint16_t kStuckMaximum = 0x000A;  // 0.1 g, signed
inline constexpr std::uint16_t kStuckMinimum = 0x000B;  // 0.1 g, signed; follows the maximum
inline constexpr std::uint16_t kBusAddress = 0x0010;    // reached through bus address 0
inline constexpr std::uint16_t kBaudRateCode = 0x0011;  // index in the rate list, ditto
inline constexpr std::uint16_t kDisplayFloors = 0x0020; // + physical floor
inline constexpr std::uint16_t kFloorHeights = 0x0090;  // + physical floor, 0.1 m
inline constexpr std::uint16_t kVersion = 0x00FF;       // firmware version, four hex digits
inline constexpr std::uint16_t kDoorEnable = 0x0303;    // then stuck floor, then limit
inline constexpr std::uint16_t kDetectionEnables = 3;

// The live status: registers 3 to 30 in one read.
inline constexpr std::uint16_t kStatusBlock = 0x0003;
inline constexpr std::uint16_t kStatusRegisters = 28;
// The first three registers read as the configuration summary.
inline constexpr std::uint16_t kSummaryRegisters = 3;

// The line rates the sensor knows, in bit/s; a rate's index is its code in kBaudRateCode.
inline constexpr std::array<std::string_view, 8> kBaudRates = {"1200",  "2400",  "4800",  "9600",
                                                               "19200", "38400", "57600", "115200"};

// Requests to bus address 0 reach whichever sensor is on the line.
inline constexpr std::uint8_t kAnyDevice = 0x00;

} // namespace veltrano::sensor

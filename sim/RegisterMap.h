#pragma once

#include <cstdint>

// Holding registers of the sensor, by the numbers the service tool reads and writes.
namespace sensorsim::reg {

inline constexpr std::uint16_t kTotalFloors = 0x0000;
inline constexpr std::uint16_t kReserved = 0x0001; // read with the summary block, never interpreted
inline constexpr std::uint16_t kDetectionMode = 0x0002;

// Status block 3..30, read as one block of 28 registers.
inline constexpr std::uint16_t kStatusFirst = 3;
inline constexpr std::uint16_t kStatusLast = 30;
inline constexpr std::uint16_t kDirection = 3;
inline constexpr std::uint16_t kCurrentFloor = 4;
inline constexpr std::uint16_t kPhysicalFloor = 5;
inline constexpr std::uint16_t kDisplayMode = 7;
inline constexpr std::uint16_t kCalibration = 8; // high byte base station, low byte floors
inline constexpr std::uint16_t kStuckMax = 10;   // stuck-floor thresholds, 0.1 g
inline constexpr std::uint16_t kStuckMin = 11;
inline constexpr std::uint16_t kBusAddress = 0x10; // inside the status block
inline constexpr std::uint16_t kBaudCode = 0x11;
inline constexpr std::uint16_t kPitch = 18;
inline constexpr std::uint16_t kRoll = 19;
inline constexpr std::uint16_t kVibration = 20; // 0.001
inline constexpr std::uint16_t kSpeed = 21;     // 0.01 m/s
inline constexpr std::uint16_t kHeight = 22;    // 0.1 m
inline constexpr std::uint16_t kStuck = 23;
inline constexpr std::uint16_t kAccelX = 24; // 0.1 m/s², also Y and Z
inline constexpr std::uint16_t kAccelY = 25;
inline constexpr std::uint16_t kAccelZ = 26;
inline constexpr std::uint16_t kLimit = 27;
inline constexpr std::uint16_t kAccelMax = 28; // extremes of the last ten minutes
inline constexpr std::uint16_t kAccelMin = 29;
inline constexpr std::uint16_t kDoor = 30;

// Floor table: one display floor and one floor height (0.1 m) per physical floor.
inline constexpr int kMaxFloors = 100;
inline constexpr std::uint16_t kDisplayFloorsFirst = 0x20;
inline constexpr std::uint16_t kHeightsFirst = 0x90;

inline constexpr std::uint16_t kFirmwareVersion = 0x00FF;

inline constexpr std::uint16_t kDoorDetection = 0x0303;
inline constexpr std::uint16_t kStuckDetection = 0x0304;
inline constexpr std::uint16_t kLimitDetection = 0x0305;

} // namespace sensorsim::reg

/*
 * Holds the sensor's settings, its floor table and the latest car readings, and presents them as
 * 16-bit registers. A write takes two steps: Check judges register and value, then Write stores
 * without testing again. The floor table goes out through Plan, which the server hands to the car
 * at each advance; the car's new readings come back through SetReadings and show up in the status
 * block.
 */
#include "sim/SensorRegisters.h"

#include "sim/BaudCodes.h"

#include <algorithm>
#include <span>

namespace sensorsim {

namespace {

// Factory floor table: floors -2 to 20 without a floor 0, storeys of 2.8 m; the bottom floor
// has height 0 like every table the service tool generates.
constexpr int kFactoryLowestFloor = -2;
constexpr int kFactoryHighestFloor = 20;
constexpr std::uint16_t kFactoryStorey = 28;

constexpr std::uint16_t kMaxBusAddress = 247;

// Negative values become their two's complement word, so -2 is stored as 0xFFFE.
std::uint16_t Word(int value) {
    return static_cast<std::uint16_t>(value);
}

bool IsFlag(std::uint16_t value) {
    return value == 0 || value == 1;
}

// Saturates to the signed 16-bit range before Word narrows the value: 40000 reads as 32767, where
// plain narrowing would give -25536.
int Clamp16(int value) {
    return std::clamp(value, -32768, 32767);
}

// The sum is computed as int and cannot wrap. The blocks span 0x20 to 0x83 and 0x90 to 0xF3, so
// they overlap neither each other nor the version register at 0xFF.
bool InBlock(std::uint16_t reg, std::uint16_t first) {
    return reg >= first && reg < first + reg::kMaxFloors;
}

} // namespace

SensorRegisters::SensorRegisters(LineSettings line, std::uint16_t firmwareVersion)
    : line_(line), firmwareVersion_(firmwareVersion) {
    // Floors are packed without a gap for the skipped 0: index 0 holds -2, index 1 holds -1 and
    // index 2 holds 1, which makes 22 entries. Entries behind them stay zero.
    int floor = kFactoryLowestFloor;
    std::size_t count = 0;
    for (; floor <= kFactoryHighestFloor; ++floor) {
        if (floor == 0)
            continue;
        displayFloors_[count] = Word(floor);
        heights_[count] = count == 0 ? 0 : kFactoryStorey;
        ++count;
    }
    totalFloors_ = static_cast<std::uint16_t>(count);
}

// Registers between the ranges, such as 0x1F or 0x84, fall through to nullopt, whereas a gap
// inside the status block reads as zero so that the block can be read in one go.
std::optional<std::uint16_t> SensorRegisters::Read(std::uint16_t reg) const {
    if (reg == reg::kTotalFloors)
        return totalFloors_;
    if (reg == reg::kReserved)
        return 0;
    if (reg == reg::kDetectionMode)
        return detectionMode_;
    if (reg >= reg::kStatusFirst && reg <= reg::kStatusLast)
        return ReadStatus(reg);
    if (InBlock(reg, reg::kDisplayFloorsFirst))
        return displayFloors_[reg - reg::kDisplayFloorsFirst];
    if (InBlock(reg, reg::kHeightsFirst))
        return heights_[reg - reg::kHeightsFirst];
    if (reg == reg::kFirmwareVersion)
        return firmwareVersion_;
    if (reg >= reg::kDoorDetection && reg <= reg::kLimitDetection)
        return detectionEnables_[reg - reg::kDoorDetection];
    return std::nullopt;
}

std::optional<std::uint16_t> SensorRegisters::ReadStatus(std::uint16_t reg) const {
    const CarReadings& r = readings_;
    switch (reg) {
    case reg::kDirection:
        return Word(static_cast<int>(r.direction));
    case reg::kCurrentFloor:
        return CurrentFloorWord();
    case reg::kPhysicalFloor:
        return Word(r.physicalFloor);
    case reg::kDisplayMode:
        return displayMode_;
    case reg::kCalibration:
        // The two flags sit in separate bytes: 0x101 when both calibrations are done, 0x100 when
        // only the base station is.
        return Word((r.baseCalibrated ? 0x100 : 0) | (r.floorsCalibrated ? 1 : 0));
    case reg::kStuckMax:
        return stuckMax_;
    case reg::kStuckMin:
        return stuckMin_;
    case reg::kBusAddress:
        return line_.address;
    case reg::kBaudCode:
        return Word(line_.baudCode);
    case reg::kPitch:
        return Word(Clamp16(r.pitch));
    case reg::kRoll:
        return Word(Clamp16(r.roll));
    case reg::kVibration:
        return Word(Clamp16(r.vibration));
    case reg::kSpeed:
        return Word(Clamp16(r.speed));
    case reg::kHeight:
        return Word(Clamp16(r.height));
    case reg::kStuck:
        return Word(r.stuck ? 1 : 0);
    case reg::kAccelX:
        return Word(Clamp16(r.accelX));
    case reg::kAccelY:
        return Word(Clamp16(r.accelY));
    case reg::kAccelZ:
        return Word(Clamp16(r.accelZ));
    case reg::kLimit:
        return Word(r.limitTriggered ? 1 : 0);
    case reg::kAccelMax:
        return Word(Clamp16(r.accelMax));
    case reg::kAccelMin:
        return Word(Clamp16(r.accelMin));
    case reg::kDoor:
        return Word(r.doorOpen ? 1 : 0);
    default:
        return 0; // reserved words of the block read as zero
    }
}

// The floor travels as one byte, negative floors as 256 + f, so -2 reads 0xFE. Display mode 1
// reports the display floor, mode 0 the physical floor number.
std::uint16_t SensorRegisters::CurrentFloorWord() const {
    int floor = readings_.physicalFloor;
    // ReportTotalFloors can set a count above 100, so the index is bounded by the table size as
    // well. A floor outside the table keeps its physical number even in mode 1. With the factory
    // table, physical floor 2 reads as display floor 1.
    if (displayMode_ == 1 && floor >= 0 && floor < std::min<int>(totalFloors_, reg::kMaxFloors))
        floor = static_cast<std::int16_t>(displayFloors_[static_cast<std::size_t>(floor)]);
    return Word(floor & 0xFF);
}

// A register that cannot be written gives IllegalAddress whatever the value; IllegalValue is kept
// for writable registers with a value out of range.
WriteCheck SensorRegisters::Check(std::uint16_t reg, std::uint16_t value) const {
    const auto valueIf = [](bool ok) { return ok ? WriteCheck::Ok : WriteCheck::IllegalValue; };
    switch (reg) {
    case reg::kTotalFloors:
        // This limit holds for writes over the bus only; ReportTotalFloors bypasses it.
        return valueIf(value >= 1 && value <= reg::kMaxFloors);
    case reg::kDetectionMode:
    case reg::kDisplayMode:
        return valueIf(IsFlag(value));
    case reg::kStuckMax:
    case reg::kStuckMin:
        return WriteCheck::Ok;
    case reg::kBusAddress:
        return valueIf(value >= 1 && value <= kMaxBusAddress);
    case reg::kBaudCode:
        return valueIf(BaudRateOfCode(value).has_value());
    default:
        break;
    }
    if (InBlock(reg, reg::kDisplayFloorsFirst) || InBlock(reg, reg::kHeightsFirst))
        return WriteCheck::Ok;
    if (reg >= reg::kDoorDetection && reg <= reg::kLimitDetection)
        return valueIf(IsFlag(value));
    // Measured values, the version and unknown registers cannot be written.
    return WriteCheck::IllegalAddress;
}

// Relies on Check having accepted the pair. A register that is not writable is ignored without
// notice.
void SensorRegisters::Write(std::uint16_t reg, std::uint16_t value) {
    switch (reg) {
    case reg::kTotalFloors:
        totalFloors_ = value;
        return;
    case reg::kDetectionMode:
        detectionMode_ = value;
        return;
    case reg::kDisplayMode:
        displayMode_ = value;
        return;
    case reg::kStuckMax:
        stuckMax_ = value;
        return;
    case reg::kStuckMin:
        stuckMin_ = value;
        return;
    case reg::kBusAddress:
        // The narrowing loses nothing for an accepted value, which is at most 247. Address and
        // baud code change at once here; a change that has to wait for its reply goes through
        // ApplyLine instead.
        line_.address = static_cast<std::uint8_t>(value);
        return;
    case reg::kBaudCode:
        line_.baudCode = value;
        return;
    default:
        break;
    }
    if (InBlock(reg, reg::kDisplayFloorsFirst))
        displayFloors_[reg - reg::kDisplayFloorsFirst] = value;
    else if (InBlock(reg, reg::kHeightsFirst))
        heights_[reg - reg::kHeightsFirst] = value;
    else if (reg >= reg::kDoorDetection && reg <= reg::kLimitDetection)
        detectionEnables_[reg - reg::kDoorDetection] = value;
}

FloorPlan SensorRegisters::Plan() const {
    // The count may exceed the table after ReportTotalFloors: with 500 reported, the plan still
    // covers 100 floors. Both spans get the same length, so each floor keeps its own height.
    const std::size_t count = std::min<std::size_t>(totalFloors_, reg::kMaxFloors);
    return MakeFloorPlan(std::span(displayFloors_).first(count), std::span(heights_).first(count));
}

} // namespace sensorsim

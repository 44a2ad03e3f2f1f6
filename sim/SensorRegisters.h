#pragma once

#include "sim/CarReadings.h"
#include "sim/FloorPlan.h"
#include "sim/RegisterMap.h"

#include <array>
#include <cstdint>
#include <optional>

namespace sensorsim {

// Bus address and baud-rate code: they move the sensor on the line, so a write to them takes
// effect only once its acknowledgement has gone out.
struct LineSettings {
    std::uint8_t address = 1;
    int baudCode = 3;
    bool operator==(const LineSettings&) const = default;
};

enum class WriteCheck { Ok, IllegalAddress, IllegalValue };

// The sensor's holding registers: its settings and floor table, plus the live readings of the
// car shown through the status block.
class SensorRegisters {
public:
    SensorRegisters(LineSettings line, std::uint16_t firmwareVersion);

    // nullopt for a register the sensor does not have.
    std::optional<std::uint16_t> Read(std::uint16_t reg) const;

    WriteCheck Check(std::uint16_t reg, std::uint16_t value) const;
    // Stores a value that Check accepted.
    void Write(std::uint16_t reg, std::uint16_t value);

    static bool IsLineRegister(std::uint16_t reg) {
        return reg == reg::kBusAddress || reg == reg::kBaudCode;
    }

    const LineSettings& Line() const { return line_; }
    void ApplyLine(const LineSettings& line) { line_ = line; }

    // The total-floors register reads `count` from now on, even beyond the table's 100 floors:
    // a sensor that reports a count it cannot have. Floors beyond the table are not used.
    void ReportTotalFloors(std::uint16_t count) { totalFloors_ = count; }

    FloorPlan Plan() const;
    void SetReadings(const CarReadings& readings) { readings_ = readings; }

private:
    std::optional<std::uint16_t> ReadStatus(std::uint16_t reg) const;
    std::uint16_t CurrentFloorWord() const;

    LineSettings line_;
    std::uint16_t firmwareVersion_;
    std::uint16_t totalFloors_;
    std::uint16_t detectionMode_ = 0;
    std::uint16_t displayMode_ = 1;
    std::uint16_t stuckMax_ = 15;
    std::uint16_t stuckMin_ = 5;
    std::array<std::uint16_t, 3> detectionEnables_ = {1, 1, 1};
    std::array<std::uint16_t, reg::kMaxFloors> displayFloors_{};
    std::array<std::uint16_t, reg::kMaxFloors> heights_{};
    CarReadings readings_;
};

} // namespace sensorsim

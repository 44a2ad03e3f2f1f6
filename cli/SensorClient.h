#pragma once

#include "cli/Transaction.h"
#include "link/Bytes.h"
#include "link/ModbusReply.h"
#include "link/ModbusRequest.h"
#include "link/StatusBlock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veltrano::cli {

// The working-mode parameters in the units the window shows them: modes as 0 or 1,
// thresholds in 0.1 g, enables on or off.
struct WorkingParameters {
    int detectionMode = 0; // 0 automatic floor heights, 1 configured heights
    int displayMode = 0;   // 0 physical floors, 1 display floors
    int thresholdMax = 0;
    int thresholdMin = 0;
    bool doorDetection = false;
    bool stuckDetection = false;
    bool limitDetection = false;

    bool operator==(const WorkingParameters&) const = default;
};

// What a `params set` changes; what is not given stays as the sensor has it.
struct ParameterChanges {
    std::optional<int> detectionMode;
    std::optional<int> displayMode;
    std::optional<int> thresholdMax;
    std::optional<int> thresholdMin;
    std::optional<bool> doorDetection;
    std::optional<bool> stuckDetection;
    std::optional<bool> limitDetection;

    bool Empty() const;
    // The parameters as they are once the changes are applied to `current`.
    WorkingParameters AppliedTo(WorkingParameters current) const;
};

// The sensor's floor table: display floor (signed) and height (0.1 m, unsigned) per physical
// floor from 0, as its registers hold them.
struct DeviceFloors {
    std::vector<int> displayFloors;
    std::vector<int> heights;

    bool operator==(const DeviceFloors&) const = default;
};

// The sensor at one address, through the window's requests, each one transaction (Transact):
// a reply that fails any check makes the call throw DeviceError.
class SensorClient {
public:
    SensorClient(Line& line, std::uint8_t address) : line_(line), address_(address) {}

    std::string Version();
    StatusReading Status();
    WorkingParameters Parameters();
    // Writes what changes, each group as the window writes it (both thresholds together, the
    // three enables together), reading first what a group needs and was not given.
    void Apply(const ParameterChanges& changes);

    // Asks whoever is on the line for its address (through bus address 0).
    std::uint8_t QueryAddress();
    void SetAddress(std::uint8_t newAddress);
    void SetBaudRateCode(int code);

    // More floors than a floor table holds (kMostFloors) are refused with DeviceError, which
    // names the count, before the table is read.
    DeviceFloors Floors();
    // The total, then the display floors, then the heights, as the window's download.
    void WriteFloors(const DeviceFloors& floors);

private:
    TMybuf Ask(const ModbusRequest& request);

    Line& line_;
    std::uint8_t address_;
};

// Probes the eight rates in turn as the window's scan does; the index of the first rate at
// which a whole, checked reply names that very index, or nothing.
std::optional<int> ScanBaudRates(Line& line, const std::vector<int>& rates);

} // namespace veltrano::cli

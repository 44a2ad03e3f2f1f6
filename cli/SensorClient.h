#pragma once

#include "link/Bytes.h"
#include "link/ModbusReply.h"
#include "link/ModbusRequest.h"
#include "link/StatusBlock.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace veltrano::cli {

// What the program needs of the serial line: one frame out, one chunk back (the line cuts
// chunks by the same 300 ms silence as the window's port).
class Line {
public:
    virtual ~Line() = default;
    // Sends the frame and returns the chunk that answers it, or nothing when no chunk came in
    // time; `longestReply` is the most bytes the answer can have, for the wait.
    virtual std::optional<TMybuf> Exchange(const TMybuf& frame, std::size_t longestReply) = 0;
    // Closes the port and opens it again at another rate.
    virtual void Reopen(int baudRate) = 0;
};

// The device did not answer, answered with an exception, or its answer failed a check.
class DeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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

// The sensor at one address, through the window's requests, judged strictly: every reply
// must come from the address asked, carry the function asked, have its length and a good
// checksum, or the call throws DeviceError.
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

    DeviceFloors Floors();
    // The total, then the display floors, then the heights, as the window's download.
    void WriteFloors(const DeviceFloors& floors);

private:
    TMybuf Ask(const ModbusRequest& request);
    TMybuf AskFixed(const TMybuf& frame, std::uint8_t from, FunctionCode function,
                    std::size_t length);

    Line& line_;
    std::uint8_t address_;
};

// Probes the eight rates in turn as the window's scan does; the index of the first rate at
// which the sensor answers with that very index, or nothing.
std::optional<int> ScanBaudRates(Line& line, const std::vector<int>& rates);

} // namespace veltrano::cli

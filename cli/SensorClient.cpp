/*
 * Turns operations on the sensor into Modbus transactions over a borrowed Line, and the replies
 * into plain values. Register requests are framed for the client's own address by Ask, while the
 * fixed-text requests go straight to Transact; either way the reply is checked before its
 * registers are decoded here. A DeviceError passes through the client's methods uncaught, so an
 * operation of several steps stops at the first failure and the steps before it stand. Only the
 * rate scan catches it, since there a bad answer means trying the next rate.
 */
#include "cli/SensorClient.h"

#include "cli/Requests.h"
#include "floors/FloorTableRules.h"
#include "link/Codec.h"
#include "link/SensorRegisters.h"

namespace veltrano::cli {

namespace {

// Keeps the low 16 bits, so a negative display floor goes out in two's complement: -2 becomes
// FFFE. The value has to fit a register, as higher bits are dropped.
std::uint16_t Word(int value) {
    return static_cast<std::uint16_t>(value);
}

} // namespace

bool ParameterChanges::Empty() const {
    return !detectionMode && !displayMode && !thresholdMax && !thresholdMin && !doorDetection &&
           !stuckDetection && !limitDetection;
}

// Whether a value was given decides, not what it is: a given 0 or false replaces the current value
// like any other.
WorkingParameters ParameterChanges::AppliedTo(WorkingParameters current) const {
    current.detectionMode = detectionMode.value_or(current.detectionMode);
    current.displayMode = displayMode.value_or(current.displayMode);
    current.thresholdMax = thresholdMax.value_or(current.thresholdMax);
    current.thresholdMin = thresholdMin.value_or(current.thresholdMin);
    current.doorDetection = doorDetection.value_or(current.doorDetection);
    current.stuckDetection = stuckDetection.value_or(current.stuckDetection);
    current.limitDetection = limitDetection.value_or(current.limitDetection);
    return current;
}

TMybuf SensorClient::Ask(const ModbusRequest& request) {
    return Transact(line_, RequestFrame(address_, request));
}

std::string SensorClient::Version() {
    const TMybuf reply = Ask(ReadHolding(sensor::kVersion, 1));
    const HoldingRegisters version(reply, 1);
    return HexByte(version.High(0)) + HexByte(version.Low(0));
}

StatusReading SensorClient::Status() {
    return ReadStatusBlock(Ask(ReadHolding(sensor::kStatusBlock, sensor::kStatusRegisters)));
}

// Only the low byte of the modes and the enables counts, and only 1 sets an enable, as in the
// window.
WorkingParameters SensorClient::Parameters() {
    WorkingParameters parameters;
    const TMybuf detection = Ask(ReadHolding(sensor::kDetectionMode, 1));
    parameters.detectionMode = HoldingRegisters(detection, 1).Low(0);
    const TMybuf display = Ask(ReadHolding(sensor::kDisplayMode, 1));
    parameters.displayMode = HoldingRegisters(display, 1).Low(0);
    // One read covers both thresholds, the maximum in the first register and the minimum in the
    // second, the order in which Apply writes them.
    const TMybuf thresholds = Ask(ReadHolding(sensor::kStuckMaximum, 2));
    const HoldingRegisters threshold(thresholds, 2);
    parameters.thresholdMax = threshold.Signed(0);
    parameters.thresholdMin = threshold.Signed(1);
    const TMybuf enables = Ask(ReadHolding(sensor::kDoorEnable, sensor::kDetectionEnables));
    const HoldingRegisters enable(enables, sensor::kDetectionEnables);
    parameters.doorDetection = enable.Low(0) == 1;
    parameters.stuckDetection = enable.Low(1) == 1;
    parameters.limitDetection = enable.Low(2) == 1;
    return parameters;
}

void SensorClient::Apply(const ParameterChanges& changes) {
    if (changes.detectionMode)
        Ask(WriteSingle(sensor::kDetectionMode, Word(*changes.detectionMode)));
    if (changes.displayMode)
        Ask(WriteSingle(sensor::kDisplayMode, Word(*changes.displayMode)));

    const bool thresholds = changes.thresholdMax || changes.thresholdMin;
    const bool enables = changes.doorDetection || changes.stuckDetection || changes.limitDetection;
    if (!thresholds && !enables)
        return;
    // With all five values given, nothing has to be read: the defaults of the empty
    // WorkingParameters are overwritten wherever the writes below use them. Otherwise the sensor's
    // values fill the gaps. With only thresholdMax = 15 given, the minimum is read and written
    // back beside the 15, and the enables are left alone.
    const bool complete = changes.thresholdMax && changes.thresholdMin && changes.doorDetection &&
                          changes.stuckDetection && changes.limitDetection;
    const WorkingParameters target =
        changes.AppliedTo(complete ? WorkingParameters{} : Parameters());
    if (thresholds)
        Ask(WriteMultiple(sensor::kStuckMaximum,
                          {Word(target.thresholdMax), Word(target.thresholdMin)}));
    if (enables)
        Ask(WriteMultiple(sensor::kDoorEnable,
                          {Word(target.doorDetection), Word(target.stuckDetection),
                           Word(target.limitDetection)}));
}

std::uint8_t SensorClient::QueryAddress() {
    const TMybuf reply = Transact(line_, AddressQueryFrame());
    // The reply's own address byte only repeats the address asked, so the device's address is
    // taken from the register's low byte.
    return HoldingRegisters(reply, 1).Low(0);
}

// The sensor acknowledges at its old address and then moves.
void SensorClient::SetAddress(std::uint8_t newAddress) {
    // address_ stays as it is, so later calls on this client still go to the old address.
    Transact(line_, SetAddressFrame(address_, newAddress));
}

// The sensor acknowledges at its old rate and then moves.
void SensorClient::SetBaudRateCode(int code) {
    Transact(line_, SetBaudRateFrame(address_, code));
}

DeviceFloors SensorClient::Floors() {
    // Only the low byte of the total counts.
    const TMybuf count = Ask(ReadHolding(sensor::kTotalFloors, 1));
    const int floors = HoldingRegisters(count, 1).Low(0);
    DeviceFloors table;
    // Without floors both columns stay empty, and no read of zero registers is sent.
    if (floors == 0)
        return table;
    if (floors > kMostFloors)
        throw DeviceError("the sensor reports " + std::to_string(floors) +
                          " floors, more than the " + std::to_string(kMostFloors) +
                          " a floor table holds");
    const auto quantity = static_cast<std::uint16_t>(floors);
    // A display floor is a signed register, a height (0.1 m) an unsigned one.
    const auto column = [&](std::uint16_t firstRegister, bool isSigned) {
        const TMybuf reply = Ask(ReadHolding(firstRegister, quantity));
        const HoldingRegisters values(reply, quantity);
        std::vector<int> entries;
        for (std::size_t i = 0; i < quantity; ++i)
            entries.push_back(isSigned ? int{values.Signed(i)} : int{values.Unsigned(i)});
        return entries;
    };
    table.displayFloors = column(sensor::kDisplayFloors, true);
    table.heights = column(sensor::kFloorHeights, false);
    return table;
}

void SensorClient::WriteFloors(const DeviceFloors& floors) {
    const auto words = [](const std::vector<int>& entries) {
        std::vector<std::uint16_t> values;
        for (const int entry : entries)
            values.push_back(Word(entry));
        return values;
    };
    // The total comes from the display floors alone, so heights must have as many entries. Each
    // write is acknowledged before the next one goes out.
    Ask(WriteSingle(sensor::kTotalFloors, Word(static_cast<int>(floors.displayFloors.size()))));
    Ask(WriteMultiple(sensor::kDisplayFloors, words(floors.displayFloors)));
    Ask(WriteMultiple(sensor::kFloorHeights, words(floors.heights)));
}

std::optional<int> ScanBaudRates(Line& line, const std::vector<int>& rates) {
    // The index is also the rate code compared with the reply, so rates must be in the order of
    // the codes: the entry at index 3 is accepted only if the reply names 3.
    for (std::size_t index = 0; index < rates.size(); ++index) {
        // This stands outside the try, so a port that cannot be reopened ends the scan instead of
        // counting as a wrong rate. On success the line stays open at the rate found, otherwise at
        // the last one tried.
        line.Reopen(rates[index]);
        try {
            // Judged as every reply, then taken as the window takes it: the code of the rate
            // being tried.
            const TMybuf reply = Transact(line, BaudRateProbeFrame());
            if (IsAddressZeroReply(reply) && reply[4] == index)
                return static_cast<int>(index);
        } catch (const DeviceError&) {
            // Nothing whole at this rate: the next one.
        }
    }
    return std::nullopt;
}

} // namespace veltrano::cli

#pragma once

#include "link/Bytes.h"
#include "sim/SensorRegisters.h"

#include <cstdint>
#include <optional>
#include <span>

namespace sensorsim {

struct SlaveResponse {
    veltrano::TMybuf reply;                 // empty: the sensor stays silent
    std::optional<LineSettings> lineChange; // to apply once the reply is on the line
};

// How the slave carries a request out: normally, refusing it as a failed device, or answering
// writes as usual while keeping nothing of them (a sensor whose memory fails).
enum class Execution { Normal, DeviceFailure, WritesLost };

// Modbus-RTU slave over the sensor's registers: functions 03, 06 and 10.
//
// Addressing: requests to the sensor's own address are served. Address 0 is the "whoever is
// on the line" address the service tool uses to find a sensor's address and baud rate: a
// read that stays within registers 0x10..0x11 is answered with address byte 0. Every other
// request to address 0 or to another address is ignored, neither executed nor answered.
class ModbusSlave {
public:
    explicit ModbusSlave(SensorRegisters& registers) : registers_(registers) {}

    // True when the frame has a valid CRC and the sensor would answer it.
    bool Accepts(std::span<const std::uint8_t> frame) const;

    // One complete frame, CRC included. DeviceFailure answers an accepted request with
    // exception 04 and executes nothing.
    SlaveResponse Handle(std::span<const std::uint8_t> frame,
                         Execution execution = Execution::Normal);

private:
    SlaveResponse ReadHolding(std::span<const std::uint8_t> frame) const;
    SlaveResponse WriteSingle(std::span<const std::uint8_t> frame, bool keep);
    SlaveResponse WriteMultiple(std::span<const std::uint8_t> frame, bool keep);
    struct StoreResult {
        std::uint8_t exceptionCode = 0; // 0: stored
        std::optional<LineSettings> lineChange;
    };
    StoreResult Store(std::uint16_t first, std::span<const std::uint16_t> values, bool keep);

    SensorRegisters& registers_;
};

} // namespace sensorsim

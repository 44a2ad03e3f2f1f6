#pragma once

#include <cstdint>
#include <span>

namespace veltrano::testing {

// CRC-16/MODBUS by its definition, one bit at a time (reflected polynomial 0xA001, register
// 0xFFFF): the reference that tests and fuzzers hold the tool's table-driven routine against,
// so that a frame a test seals is right whatever the code under test computes.
inline std::uint16_t BitwiseCrc16(std::span<const std::uint8_t> bytes) {
    std::uint16_t crc = 0xFFFF;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                                 : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

// Whether a frame ends in the CRC of what comes before it, low byte first.
inline bool EndsInItsCrc(std::span<const std::uint8_t> frame) {
    if (frame.size() < 2)
        return false;
    const std::uint16_t crc = BitwiseCrc16(frame.first(frame.size() - 2));
    return frame[frame.size() - 2] == (crc & 0xFF) && frame[frame.size() - 1] == (crc >> 8);
}

} // namespace veltrano::testing

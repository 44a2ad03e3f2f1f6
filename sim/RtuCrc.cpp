/*
 * Computes the CRC-16/MODBUS of a run of bytes, appends it to outgoing frames and checks it on
 * received ones.
 */
#include "sim/RtuCrc.h"

namespace sensorsim {

namespace {

// CRC-16/MODBUS, bit by bit: register 0xFFFF, reflected polynomial 0xA001, no final XOR.
std::uint16_t Crc16(std::span<const std::uint8_t> bytes) {
    std::uint16_t crc = 0xFFFF;
    for (std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                                  : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

} // namespace

void AppendCrc(veltrano::TMybuf& frame) {
    const std::uint16_t crc = Crc16(frame);
    // For 01 03 00 00 00 01 the CRC is 0x0A84, so 84 0A is appended.
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
}

bool HasValidCrc(std::span<const std::uint8_t> frame) {
    // At least one byte must precede the CRC; the test also keeps the size subtraction below from
    // wrapping.
    if (frame.size() < 3)
        return false;
    const std::uint16_t crc = Crc16(frame.first(frame.size() - 2));
    return frame[frame.size() - 2] == (crc & 0xFF) && frame[frame.size() - 1] == (crc >> 8);
}

} // namespace sensorsim

#include "sim/RtuCrc.h"

#include "link/Unit_CRC.h"

namespace sensorsim {

namespace {
constexpr std::uint16_t kCrcSeed = 0xFFFF;
}

void AppendCrc(veltrano::TMybuf& frame) {
    const std::uint16_t crc = veltrano::TableCrc16(kCrcSeed, frame);
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
}

bool HasValidCrc(std::span<const std::uint8_t> frame) {
    if (frame.size() < 3)
        return false;
    const auto body = frame.first(frame.size() - 2);
    const std::uint16_t crc = veltrano::TableCrc16(kCrcSeed, body);
    return frame[frame.size() - 2] == (crc & 0xFF) && frame[frame.size() - 1] == (crc >> 8);
}

} // namespace sensorsim

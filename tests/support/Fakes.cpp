#include "support/Fakes.h"

#include "link/Unit_CRC.h"

#include <sstream>

namespace veltrano::testing {

void FakeComm::Open() {
    if (open)
        throw CommError(kPortAlreadyOpenText);
    if (failNextOpen) {
        failNextOpen = false;
        throw CommError(kPortOpenFailedText);
    }
    open = true;
    ++openCount;
}

void FakeComm::Write(std::span<const std::uint8_t> block) {
    if (open)
        written.emplace_back(block.begin(), block.end());
}

void FakeComm::LoseDevice() {
    open = false;
    ReportPortLost();
}

TMybuf Bytes(const std::string& hexPairs) {
    TMybuf bytes;
    std::istringstream in(hexPairs);
    std::string pair;
    while (in >> pair)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
    return bytes;
}

TMybuf Sealed(TMybuf frame) {
    const std::uint16_t crc = TableCrc16(kCrc16Seed, frame);
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    return frame;
}

} // namespace veltrano::testing

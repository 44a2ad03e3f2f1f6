#include "support/Fakes.h"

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

} // namespace veltrano::testing

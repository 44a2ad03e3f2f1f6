#pragma once

#include "link/Bytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace veltrano {

// Values that live for the whole run outside the window's controls; never saved.
struct ProgramState {
    std::int32_t ReadCount = 0;             // recipe requests sent
    std::int32_t ReceiveCount = 0;          // replies accepted by the dispatcher
    std::vector<std::string> DisplayFloors; // display floor per physical floor
    std::vector<std::string> FloorHeights;  // floor height per physical floor, 0.1 m
    std::int32_t DeviceFloorCount = 0;      // floor count of the last "23" reply
    std::int32_t BaudIndex = 0;             // cbb_Baud item being probed
    TMybuf ProbeBuffer;                     // the baud-rate probe frame
};

} // namespace veltrano

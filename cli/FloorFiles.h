#pragma once

#include "cli/SensorClient.h"
#include "floors/FloorTableFile.h"

#include <string>

namespace veltrano::cli {

// The floor table between the sensor and the window's floor-table file format.

// The table of a file that ReadFloorTableFile took.
DeviceFloors FloorsOfFile(const FloorTableEntries& entries);
// The file of what the sensor holds; only the header when it holds no floors.
std::string FileOfFloors(const DeviceFloors& floors);

// Why a file is not a floor table, in English, with its line.
std::string DescribeFloorFileFault(const FloorFileFault& fault);

// The rows in which the sensor's copy differs from the table written, one line each
// ("physical floor 2: display floor 3 in the file, 4 on the sensor"); empty when they agree.
// Entries are compared as the 16-bit registers they travel in.
std::vector<std::string> FloorDifferences(const DeviceFloors& written, const DeviceFloors& read);

} // namespace veltrano::cli

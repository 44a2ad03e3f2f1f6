#pragma once

#include <optional>
#include <string>
#include <vector>

namespace veltrano {

// What a floor table must be for the download to send it whole. The sensor takes at most 100
// floors (the total travels in one byte and both blocks in one write each); every entry goes
// out as one 16-bit register: a display floor as a signed value, a height in 0.1 m as an
// unsigned one.
inline constexpr int kMostFloors = 100;
inline constexpr int kLowestDisplayFloor = -32768;
inline constexpr int kHighestDisplayFloor = 32767;
inline constexpr int kLowestFloorHeight = 0;
inline constexpr int kHighestFloorHeight = 65535;

enum class FloorColumn { DisplayFloor, Height };

// The first entry of a table that cannot be sent, and why.
struct FloorTableFault {
    enum class Kind { NotAnInteger, OutOfRange };
    int physicalFloor = 0;
    FloorColumn column = FloorColumn::DisplayFloor;
    Kind kind = Kind::NotAnInteger;
    std::string text; // the entry as the table holds it

    bool operator==(const FloorTableFault&) const = default;
};

// The entry's value when it is an integer the column can carry, nothing otherwise.
std::optional<int> FloorEntryValue(FloorColumn column, const std::string& text);

// The first faulty entry, row by row from physical floor 0 and the display floor before the
// height of each row; nothing when every entry can be sent. The row count is the caller's
// to check against kMostFloors.
std::optional<FloorTableFault> FindFloorTableFault(const std::vector<std::string>& displayFloors,
                                                   const std::vector<std::string>& heights);

} // namespace veltrano

/*
 * Checks floor table entries against what their column can carry. FloorEntryValue alone decides
 * whether an entry passes; EntryFault adds the reason for a refusal, and FindFloorTableFault
 * applies it row by row and stops at the first fault.
 */
#include "floors/FloorTableRules.h"

#include "link/Conversions.h"

#include <algorithm>

namespace veltrano {

namespace {

std::optional<FloorTableFault> EntryFault(int physicalFloor, FloorColumn column,
                                          const std::string& text) {
    if (FloorEntryValue(column, text))
        return std::nullopt;
    // Converting again separates the causes: a height of "-1" is an integer and gives OutOfRange.
    const auto kind =
        TryStrToInt(text) ? FloorTableFault::Kind::OutOfRange : FloorTableFault::Kind::NotAnInteger;
    return FloorTableFault{physicalFloor, column, kind, text};
}

} // namespace

std::optional<int> FloorEntryValue(FloorColumn column, const std::string& text) {
    const auto value = TryStrToInt(text);
    if (!value)
        return std::nullopt;
    // The limits differ by column: 40000 passes as a height but not as a display floor.
    const bool heights = column == FloorColumn::Height;
    const int lowest = heights ? kLowestFloorHeight : kLowestDisplayFloor;
    const int highest = heights ? kHighestFloorHeight : kHighestDisplayFloor;
    if (*value < lowest || *value > highest)
        return std::nullopt;
    return value;
}

std::optional<FloorTableFault> FindFloorTableFault(const std::vector<std::string>& displayFloors,
                                                   const std::vector<std::string>& heights) {
    // Runs to the longer list so that unequal lengths are noticed: with 3 floors and 2 heights,
    // row 2 is still checked, with kMissing as its height.
    const std::size_t rows = std::max(displayFloors.size(), heights.size());
    static const std::string kMissing;
    for (std::size_t row = 0; row < rows; ++row) {
        const int floor = static_cast<int>(row);
        const auto& display = row < displayFloors.size() ? displayFloors[row] : kMissing;
        const auto& height = row < heights.size() ? heights[row] : kMissing;
        if (auto fault = EntryFault(floor, FloorColumn::DisplayFloor, display))
            return fault;
        if (auto fault = EntryFault(floor, FloorColumn::Height, height))
            return fault;
    }
    return std::nullopt;
}

} // namespace veltrano

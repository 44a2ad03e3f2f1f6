#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace sensorsim {

// The shaft as the floor table describes it, indexed by physical floor.
struct FloorPlan {
    std::vector<int> displayFloors;
    std::vector<int> levels; // 0.1 m above physical floor 0

    int Count() const { return static_cast<int>(levels.size()); }
    bool operator==(const FloorPlan&) const = default;
};

// A floor height of 0 means "not configured" (the tool sends zeros then, and always for the
// bottom floor); the car still needs a storey there, so such a storey gets this height.
inline constexpr int kDefaultStoreyHeight = 28; // 0.1 m

// Floor heights are storey heights: floor i lies heights[i] above floor i - 1. The height of
// floor 0 is ignored.
FloorPlan MakeFloorPlan(std::span<const std::uint16_t> displayWords,
                        std::span<const std::uint16_t> heightWords);

} // namespace sensorsim

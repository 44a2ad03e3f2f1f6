/*
 * Builds the floor plan from two register tables, adding storey heights up into levels; the
 * shorter table sets the floor count.
 */
#include "sim/FloorPlan.h"

#include <algorithm>

namespace sensorsim {

FloorPlan MakeFloorPlan(std::span<const std::uint16_t> displayWords,
                        std::span<const std::uint16_t> heightWords) {
    const std::size_t count = std::min(displayWords.size(), heightWords.size());
    FloorPlan plan;
    plan.displayFloors.reserve(count);
    plan.levels.reserve(count);
    int level = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Words are signed: 0xFFFE becomes floor -2.
        plan.displayFloors.push_back(static_cast<std::int16_t>(displayWords[i]));
        // Heights 0, 30, 0 give levels 0, 30, 58.
        if (i > 0)
            level += heightWords[i] > 0 ? heightWords[i] : kDefaultStoreyHeight;
        plan.levels.push_back(level);
    }
    return plan;
}

} // namespace sensorsim

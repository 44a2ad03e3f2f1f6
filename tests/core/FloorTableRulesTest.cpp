/*
 * Checks the floor table's rules with plain lists and no form: one function turns an entry into
 * the value a register carries, the other walks the rows and returns the first entry that has no
 * such value.
 */
#include "floors/FloorTableRules.h"

#include <gtest/gtest.h>

namespace veltrano {
namespace {

using Kind = FloorTableFault::Kind;

TEST(FloorTableRulesTest, EntriesAreIntegersThatOneRegisterCarries) {
    struct Case {
        FloorColumn column;
        const char* text;
        std::optional<int> value;
    };
    // A display floor is signed and a height unsigned, so -1 is refused as a height and 32768 as a
    // display floor. Bad text and bad range give the same empty result.
    const Case cases[] = {
        {FloorColumn::DisplayFloor, "-2", -2},
        {FloorColumn::DisplayFloor, "-32768", -32768},
        {FloorColumn::DisplayFloor, "32767", 32767},
        {FloorColumn::DisplayFloor, "32768", std::nullopt},
        {FloorColumn::Height, "0", 0},
        {FloorColumn::Height, "65535", 65535},
        {FloorColumn::Height, "70000", std::nullopt},
        {FloorColumn::Height, "-1", std::nullopt},
        {FloorColumn::Height, "2.8", std::nullopt},
        {FloorColumn::Height, "", std::nullopt},
    };
    for (const auto& [column, text, value] : cases)
        EXPECT_EQ(FloorEntryValue(column, text), value) << text;
}

TEST(FloorTableRulesTest, TheFirstFaultIsFoundRowByRow) {
    EXPECT_EQ(FindFloorTableFault({"-1", "1", "2"}, {"0", "30", "30"}), std::nullopt);
    // Row 1 wins over the "x" in row 2, with rows counted from 0.
    EXPECT_EQ(FindFloorTableFault({"-1", "1", "x"}, {"0", "2.8", "30"}),
              (FloorTableFault{1, FloorColumn::Height, Kind::NotAnInteger, "2.8"}));
    // Within a row the display floor is looked at first.
    EXPECT_EQ(FindFloorTableFault({"-1", "40000"}, {"0", "2.8"}),
              (FloorTableFault{1, FloorColumn::DisplayFloor, Kind::OutOfRange, "40000"}));
    // A missing height counts as an empty text.
    EXPECT_EQ(FindFloorTableFault({"-1", "1"}, {"0"}),
              (FloorTableFault{1, FloorColumn::Height, Kind::NotAnInteger, ""}));
}

} // namespace
} // namespace veltrano

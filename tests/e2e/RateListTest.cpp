// The window and the sensor each keep their own list of line rates; the baud-rate change and
// the scan work only while the window's item index is the sensor's code for the same rate.
#include "link/Conversions.h"
#include "shell/FormDesign.h"
#include "sim/BaudCodes.h"

#include <gtest/gtest.h>

namespace veltrano {
namespace {

TEST(RateListTest, TheWindowsRateIndexIsTheSensorsCode) {
    const auto& items = BaudRateItems();
    ASSERT_EQ(static_cast<int>(items.size()), sensorsim::BaudCodeCount());
    for (std::size_t code = 0; code < items.size(); ++code)
        EXPECT_EQ(StrToInt(items[code]), sensorsim::BaudRateOfCode(static_cast<int>(code)))
            << "code " << code;
}

} // namespace
} // namespace veltrano

// The samples kept for the curves while the tool polls the virtual sensor's travelling car.
#include "SensorFixture.h"

#include "link/Conversions.h"

#include <set>

namespace veltrano::testing {
namespace {

using LiveCurvesTest = SensorFixture;

TEST_F(LiveCurvesTest, PollingARidingCarRecordsItsHeightChanging) {
    StartSensor({QStringLiteral("--seed"), QStringLiteral("7")}, /*living=*/true);
    OpenSensorPort();
    const SampleStore& samples = tool.liveCurves.Samples();
    EXPECT_TRUE(samples.Empty());

    Click(tool.liveStatus.Button1);
    const auto heights = [&] {
        std::set<std::int16_t> seen;
        for (std::size_t i = 0; i < samples.Size(); ++i)
            seen.insert(samples[i].reading.height);
        return seen.size();
    };
    ASSERT_TRUE(WaitUntil([&] { return heights() >= 3; }, 25s))
        << samples.Size() << " samples, " << heights() << " heights";
    Click(tool.liveStatus.Button3);

    // One sample for each status reply decoded, no closer than polling asks, holding what was
    // shown. (A loaded machine may space them further.)
    EXPECT_EQ(samples.Size(), static_cast<std::size_t>(form.State().ReceiveCount));
    for (std::size_t i = 1; i < samples.Size(); ++i)
        EXPECT_GE(samples[i].timeMs - samples[i - 1].timeMs, 900) << i;
    const StatusReading& newest = samples.Newest().reading;
    EXPECT_EQ(tool.liveStatus.Label55.Caption(),
              FormatDecimal(newest.height / StatusReading::kHeightScale, form.DecimalSeparator));
    EXPECT_EQ(tool.liveStatus.Label27.Caption(),
              FormatDecimal(newest.speed / StatusReading::kSpeedScale, form.DecimalSeparator));
}

} // namespace
} // namespace veltrano::testing

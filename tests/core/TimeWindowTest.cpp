// Which stretch of time the curves show: following the newest sample, paused, zoomed, panned.
#include "curves/TimeWindow.h"

#include <gtest/gtest.h>

namespace veltrano {
namespace {

// Times are in milliseconds. A fixed now keeps the expected ranges independent of the machine's
// clock.
constexpr std::int64_t kNow = 1'800'000'000'000;

class TimeWindowTest : public ::testing::Test {
protected:
    // Appends one sample a second with both ends included, so equal ends give exactly one sample.
    void Poll(std::int64_t from, std::int64_t to) {
        for (std::int64_t t = from; t <= to; t += 1000)
            samples.Append(Sample{t, {}});
    }

    SampleStore samples;
    TimeWindow window;
};

// The range ends at the newest sample, not at now: with the last one 5000 ms old, a minute runs
// from now - 65'000 to now - 5000. Without samples it ends at now.
TEST_F(TimeWindowTest, FollowsTheNewestSampleOverTheSpanChosen) {
    EXPECT_TRUE(window.Following());
    EXPECT_EQ(window.Shown(samples, kNow), (TimeRange{kNow - 60'000, kNow})) << "no samples yet";

    Poll(kNow - 7'200'000, kNow - 5000);
    struct Case {
        TimeWindow::Span span;
        TimeRange shown;
    };
    const Case cases[] = {
        {TimeWindow::Span::Minute, {kNow - 65'000, kNow - 5000}},
        {TimeWindow::Span::TenMinutes, {kNow - 605'000, kNow - 5000}},
        {TimeWindow::Span::Hour, {kNow - 3'605'000, kNow - 5000}},
        {TimeWindow::Span::All, {kNow - 7'200'000, kNow - 5000}},
    };
    for (const Case& c : cases) {
        window.Follow(c.span);
        EXPECT_EQ(window.Shown(samples, kNow), c.shown);
        EXPECT_EQ(window.ChosenSpan(), c.span);
    }
    Poll(kNow - 4000, kNow);
    EXPECT_EQ(window.Shown(samples, kNow).to, kNow) << "moves on with every sample";
}

// The first and newest sample coincide, which would give a range of no length; a minute ending at
// the sample is shown instead, though now is 9 seconds later.
TEST_F(TimeWindowTest, AllOfASingleSampleIsAMinute) {
    window.Follow(TimeWindow::Span::All);
    Poll(kNow, kNow);
    EXPECT_EQ(window.Shown(samples, kNow + 9000), (TimeRange{kNow - 60'000, kNow}));
}

// Samples keep arriving during the pause without moving the range. Resuming returns to the span
// chosen before, ending at the newest sample.
TEST_F(TimeWindowTest, PausedItStaysUntilResumed) {
    Poll(kNow - 100'000, kNow);
    const TimeRange shown = window.Shown(samples, kNow);
    window.Pause(shown);
    Poll(kNow + 1000, kNow + 30'000);
    EXPECT_FALSE(window.Following());
    EXPECT_EQ(window.Shown(samples, kNow + 30'000), shown);
    window.Resume();
    EXPECT_EQ(window.Shown(samples, kNow + 30'000), (TimeRange{kNow - 30'000, kNow + 30'000}));
}

// The factor scales the distance on each side of the pointer. Here 15'000 before and 45'000 after
// become 30'000 and 90'000, so the range may run past now.
TEST_F(TimeWindowTest, ZoomKeepsTheTimeUnderThePointerInPlace) {
    const TimeRange minute{kNow - 60'000, kNow};
    // A quarter of the way in.
    window.Zoom(minute, 2.0, kNow - 45'000);
    EXPECT_FALSE(window.Following());
    EXPECT_EQ(window.Shown(samples, kNow), (TimeRange{kNow - 75'000, kNow + 45'000}));

    // Zoom works from the range passed in, not from the one zoomed before. With the pointer on the
    // right edge, only the left edge moves.
    window.Zoom(minute, 0.5, kNow);
    EXPECT_EQ(window.Shown(samples, kNow), (TimeRange{kNow - 30'000, kNow}));
}

// Unlimited, these would be 100 ms and 10^13 ms long; both are held to the window's bounds.
TEST_F(TimeWindowTest, ZoomStopsAtItsLimits) {
    window.Zoom({kNow - 10'000, kNow}, 0.01, kNow);
    EXPECT_EQ(window.Shown(samples, kNow).Length(), TimeWindow::kShortestMs);
    window.Zoom({kNow - 10'000, kNow}, 1e9, kNow);
    EXPECT_EQ(window.Shown(samples, kNow).Length(), TimeWindow::kLongestMs);
}

// The offset is added to both ends, so the length stays. Choosing a span is another way back to
// following.
TEST_F(TimeWindowTest, PanMovesTheRangeAndStopsFollowing) {
    window.Pan({kNow - 60'000, kNow}, -15'000);
    EXPECT_FALSE(window.Following());
    EXPECT_EQ(window.Shown(samples, kNow), (TimeRange{kNow - 75'000, kNow - 15'000}));
    window.Follow(TimeWindow::Span::TenMinutes);
    EXPECT_TRUE(window.Following());
}

} // namespace
} // namespace veltrano

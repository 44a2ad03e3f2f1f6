// The store of samples and what is drawn of it: time queries, the extremes of any run, and the
// reduction of a range to a few points per pixel column.
#include "curves/SampleStore.h"
#include "curves/PixelColumns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace veltrano {
namespace {

// The height is the raw integer, in tenths of the drawn value: 3 is drawn as 0.3.
Sample At(std::int64_t timeMs, std::int16_t height = 0) {
    Sample sample;
    sample.timeMs = timeMs;
    sample.reading.height = height;
    return sample;
}

// A car's height wandering at random, one sample a second.
void FillRandomWalk(SampleStore& store, std::size_t count, std::uint32_t seed) {
    // The fixed seed repeats the same walk on each run. The standard leaves the distribution's
    // algorithm to the library, though, so heights can differ between platforms, and tests should
    // compare with a search of the store, not with literal heights.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> step(-3, 3);
    int height = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The walk is clamped while still an int, because a height beyond 16 bits would wrap in
        // the cast below and jump from one extreme to the other.
        height = std::clamp(height + step(random), -32768, 32767);
        store.Append(At(static_cast<std::int64_t>(i) * 1000, static_cast<std::int16_t>(height)));
    }
}

// The first lowest and first highest sample, looked for one by one.
SampleStore::Extremes SearchExtremes(const SampleStore& store, std::size_t from, std::size_t to) {
    // Both results start at the first sample of the run, so the run must not be empty: with from
    // equal to to, the answer would name a sample outside it.
    SampleStore::Extremes found{from, from};
    for (std::size_t i = from; i < to; ++i) {
        // The strict comparison keeps the earlier of two equal samples, the same tie rule the
        // store is held to; with <= this would return the last one.
        if (store[i].reading.height < store[found.lowest].reading.height)
            found.lowest = i;
        if (store[i].reading.height > store[found.highest].reading.height)
            found.highest = i;
    }
    return found;
}

TEST(SampleStoreTest, KeepsSamplesInOrderAcrossChunks) {
    SampleStore store;
    EXPECT_TRUE(store.Empty());
    // Three full chunks and a started fourth, so indexing has to cross chunk borders and also read
    // a chunk that is partly filled.
    constexpr std::size_t kCount = 3 * SampleStore::kChunkSize + 5;
    for (std::size_t i = 0; i < kCount; ++i)
        store.Append(At(static_cast<std::int64_t>(i), static_cast<std::int16_t>(i % 1000)));
    ASSERT_EQ(store.Size(), kCount);
    // A step of 997 lands about four times in each chunk and at shifting offsets, which spares
    // checking each of the more than 12,000 samples.
    for (std::size_t i = 0; i < kCount; i += 997) {
        EXPECT_EQ(store[i].timeMs, static_cast<std::int64_t>(i));
        EXPECT_EQ(store[i].reading.height, static_cast<std::int16_t>(i % 1000));
    }
    EXPECT_EQ(store.Oldest().timeMs, 0);
    EXPECT_EQ(store.Newest().timeMs, static_cast<std::int64_t>(kCount - 1));
    store.Clear();
    EXPECT_TRUE(store.Empty());
}

TEST(SampleStoreTest, FindsSamplesByTime) {
    SampleStore store;
    // Two samples share the time 2000, at indices 1 and 2, to pin down which of them each query
    // picks.
    for (const std::int64_t time : {1000, 2000, 2000, 5000})
        store.Append(At(time));
    struct Case {
        std::int64_t time;
        std::size_t atOrAfter;
        std::size_t after;
        std::size_t nearest;
    };
    // An index of 4, the size, means that no such sample exists. At 2000 the first duplicate is at
    // or after and index 3 is after. Nearest prefers the earlier sample on a tie: 1500 gives index
    // 0 and 1501 gives 1. Past the end it stays on the last sample, 3.
    const Case cases[] = {
        {0, 0, 0, 0},    {1000, 0, 1, 0}, {1499, 1, 1, 0}, {1500, 1, 1, 0}, {1501, 1, 1, 1},
        {2000, 1, 3, 1}, {3500, 3, 3, 2}, {3501, 3, 3, 3}, {5000, 3, 4, 3}, {9000, 4, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(store.FirstAtOrAfter(c.time), c.atOrAfter);
        EXPECT_EQ(store.FirstAfter(c.time), c.after);
        EXPECT_EQ(store.Nearest(c.time), c.nearest);
    }
}

TEST(SampleStoreTest, ExtremesOfAnyRunAreTheFirstLowestAndHighest) {
    SampleStore store;
    FillRandomWalk(store, 5 * SampleStore::kChunkSize + 123, 7);
    const std::size_t size = store.Size();
    // The runs picked by hand sit on the borders where a search by chunks can slip: 4095 to 4097
    // straddles the first one, 4096 to 8192 is exactly one chunk, and size - 124 starts at the
    // last sample before the partly filled chunk of 123.
    std::vector<std::pair<std::size_t, std::size_t>> runs = {
        {0, 1},       {0, size},    {5, 6},       {7, 9},      {8, 16},          {0, 4096},
        {4095, 4097}, {4096, 8192}, {100, 20000}, {511, 4609}, {size - 1, size}, {size - 124, size},
    };
    std::mt19937 random(11);
    for (int i = 0; i < 300; ++i) {
        std::uniform_int_distribution<std::size_t> pick(0, size - 1);
        const std::size_t a = pick(random);
        const std::size_t b = pick(random);
        // The end is exclusive, so the larger index is raised by one; two equal picks then give a
        // run of one sample instead of an empty one.
        runs.emplace_back(std::min(a, b), std::max(a, b) + 1);
    }
    for (const auto& [from, to] : runs) {
        SCOPED_TRACE(std::to_string(from) + ".." + std::to_string(to));
        const auto found = store.ExtremesOf(Curve::Height, from, to);
        const auto expected = SearchExtremes(store, from, to);
        EXPECT_EQ(found.lowest, expected.lowest);
        EXPECT_EQ(found.highest, expected.highest);
    }
}

// Plateaus: the first sample of a run of equal extremes is the one kept.
TEST(SampleStoreTest, EqualExtremesGiveTheFirst) {
    SampleStore store;
    // Height 9 fills indices 1000 to 2999 and 4 the rest. The query starts at 10, so the first
    // lowest is 10, not the equal sample 0 outside the run.
    for (int i = 0; i < 5000; ++i)
        store.Append(At(i, static_cast<std::int16_t>(i >= 1000 && i < 3000 ? 9 : 4)));
    const auto found = store.ExtremesOf(Curve::Height, 10, 4000);
    EXPECT_EQ(found.lowest, 10u);
    EXPECT_EQ(found.highest, 1000u);
}

TEST(SampleStoreTest, ForgetsWholeChunksOnly) {
    SampleStore store;
    FillRandomWalk(store, 3 * SampleStore::kChunkSize + 10, 3);
    // The newest sample is copied now, to be compared once chunks have been dropped.
    const Sample newest = store.Newest();

    // The first chunk ends at 4095 s: a time before that keeps it.
    store.ForgetOlderThan(4095 * 1000);
    EXPECT_EQ(store.Size(), 3 * SampleStore::kChunkSize + 10);
    store.ForgetOlderThan(4096 * 1000);
    // At 4096 s the last sample of the first chunk, at 4095 s, is older than the limit too, so the
    // chunk can go as a whole.
    EXPECT_EQ(store.Size(), 2 * SampleStore::kChunkSize + 10);
    EXPECT_EQ(store.Oldest().timeMs, 4096 * 1000);

    // The queries count from the oldest sample still held.
    EXPECT_EQ(store.FirstAtOrAfter(4096 * 1000), 0u);
    // Indices have shifted down by a chunk, so anything the store remembers about extremes by
    // index must have shifted with them.
    const auto found = store.ExtremesOf(Curve::Height, 0, store.Size());
    const auto expected = SearchExtremes(store, 0, store.Size());
    EXPECT_EQ(found.lowest, expected.lowest);
    EXPECT_EQ(found.highest, expected.highest);

    // 8202 samples are held. Dropping one chunk leaves 4106, still above the limit of 4096, so a
    // second one goes and 10 remain.
    store.KeepAtMost(SampleStore::kChunkSize);
    EXPECT_EQ(store.Size(), 10u) << "down to the newest chunk";
    // By this time limit the newest sample is too old as well, so age alone would empty the store.
    store.ForgetOlderThan(newest.timeMs + 1);
    EXPECT_EQ(store.Size(), 10u) << "the newest chunk always stays";
    EXPECT_EQ(store.Newest(), newest);
}

// One sample every 100 ms.
SampleStore Samples(std::size_t count, std::uint32_t seed) {
    SampleStore store;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> height(-500, 500);
    for (std::size_t i = 0; i < count; ++i)
        store.Append(
            At(static_cast<std::int64_t>(i) * 100, static_cast<std::int16_t>(height(random))));
    return store;
}

// Joining drops the breaks between lines but keeps the points in time order.
std::vector<CurvePoint> Joined(const std::vector<CurveLine>& lines) {
    std::vector<CurvePoint> points;
    for (const auto& line : lines)
        points.insert(points.end(), line.begin(), line.end());
    return points;
}

// The value goes through the same conversion as the drawn points, so they can be compared exactly,
// without a tolerance.
CurvePoint PointOf(const Sample& sample) {
    return {sample.timeMs, Value(sample, Curve::Height)};
}

TEST(PixelColumnsTest, FewSamplesAreAllDrawnWithTheirNeighbours) {
    const SampleStore store = Samples(100, 1);
    // 2.0 s to 4.0 s: samples 20 to 40, and 19 and 41 beyond the edges.
    const PixelColumns columns(store, {2000, 4000}, 200);
    EXPECT_FALSE(columns.Reduced());
    const auto lines = columns.Lines(Curve::Height);
    ASSERT_EQ(lines.size(), 1u);
    // 21 samples inside the range and one neighbour on either side.
    ASSERT_EQ(lines[0].size(), 23u);
    for (std::size_t i = 0; i < lines[0].size(); ++i)
        EXPECT_EQ(lines[0][i], PointOf(store[19 + i]));
}

TEST(PixelColumnsTest, ReductionKeepsEachColumnsFirstExtremesAndLast) {
    const SampleStore store = Samples(1000, 2);
    // 10 columns of 10 s, 100 samples each; nothing lies beyond the range.
    const PixelColumns columns(store, {0, 100'000}, 10);
    ASSERT_TRUE(columns.Reduced());
    const auto points = Joined(columns.Lines(Curve::Height));
    for (std::size_t column = 0; column < 10; ++column) {
        SCOPED_TRACE(column);
        const std::size_t first = column * 100;
        const auto extremes = SearchExtremes(store, first, first + 100);
        // The set sorts the indices into drawing order and merges those that coincide, as when a
        // column's first sample is also its lowest; a column therefore keeps one to four points.
        const std::set<std::size_t> kept = {first, extremes.lowest, extremes.highest, first + 99};
        std::vector<CurvePoint> expected;
        for (const std::size_t index : kept)
            expected.push_back(PointOf(store[index]));
        std::vector<CurvePoint> drawn;
        std::copy_if(
            points.begin(), points.end(), std::back_inserter(drawn), [&](const CurvePoint& p) {
                // The joined points do not tell their column, so they are assigned by time, with
                // both end samples included.
                return p.timeMs >= store[first].timeMs && p.timeMs <= store[first + 99].timeMs;
            });
        EXPECT_EQ(drawn, expected);
    }
}

TEST(PixelColumnsTest, AWeekDrawsAsFewPointsAsTheWidth) {
    SampleStore store;
    FillRandomWalk(store, 7 * 24 * 3600, 5);
    constexpr int kWidth = 800;
    const PixelColumns columns(store, {0, store.Newest().timeMs}, kWidth);
    const auto points = Joined(columns.Lines(Curve::Height));
    EXPECT_LE(points.size(), PixelColumns::kPointsPerColumn * kWidth);
    // With about 756 samples in a column, its first and last are two different points, hence at
    // least two a column.
    EXPECT_GE(points.size(), 2u * kWidth);
    const auto all = SearchExtremes(store, 0, store.Size());
    const auto byValue = [](const CurvePoint& a, const CurvePoint& b) { return a.value < b.value; };
    // min_element and max_element return the first of equal points, as SearchExtremes does, so the
    // times must match as well as the values.
    EXPECT_EQ(*std::min_element(points.begin(), points.end(), byValue), PointOf(store[all.lowest]));
    EXPECT_EQ(*std::max_element(points.begin(), points.end(), byValue),
              PointOf(store[all.highest]));
}

TEST(PixelColumnsTest, AGapOfMoreThanThreeSecondsBreaksTheLine) {
    struct Case {
        std::int64_t gapMs;
        std::size_t lines;
    };
    // The limit itself still joins: 3000 ms gives one line, 3001 ms two.
    for (const Case& c : {Case{1000, 1}, Case{3000, 1}, Case{3001, 2}, Case{60'000, 2}}) {
        SCOPED_TRACE(c.gapMs);
        SampleStore store;
        for (std::int64_t t : {0, 1000, 2000})
            store.Append(At(t, 1));
        for (std::int64_t t : {2000 + c.gapMs, 3000 + c.gapMs})
            store.Append(At(t, 2));
        const auto lines = PixelColumns(store, {0, 3000 + c.gapMs}, 600).Lines(Curve::Height);
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines.back().back().timeMs, 3000 + c.gapMs);
        if (c.lines == 2) {
            EXPECT_EQ(lines[0].back().timeMs, 2000);
            EXPECT_EQ(lines[1].front().timeMs, 2000 + c.gapMs);
        }
    }
}

// Over a week a pause of a few seconds is narrower than a pixel: the line breaks only where
// the pause can be seen.
TEST(PixelColumnsTest, ReducedLinesBreakAtGapsWiderThanAColumn) {
    SampleStore store;
    std::int64_t time = 0;
    // Time moves on after each append, so a pause added between polls comes on top of the usual
    // second: 10 s makes a gap of 11 s.
    const auto poll = [&](int seconds) {
        for (int i = 0; i < seconds; ++i, time += 1000)
            store.Append(At(time, static_cast<std::int16_t>(i % 7)));
    };
    poll(20'000);
    time += 10'000; // polling stopped for 10 s
    poll(20'000);
    time += 3'600'000; // and for an hour
    poll(20'000);
    // 100 columns of about 636 s.
    const PixelColumns columns(store, {0, store.Newest().timeMs}, 100);
    ASSERT_TRUE(columns.Reduced());
    const auto lines = columns.Lines(Curve::Height);
    // The 11 s gap is narrower than a column of 636 s and stays joined; the one of 3601 s breaks
    // the line. The second line starts at 20,000 + 10 + 20,000 + 3600 s, that is 43,610 s.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].front().timeMs, 43'610'000);
}

TEST(PixelColumnsTest, AloneSampleIsALineOfOnePoint) {
    SampleStore store;
    // The sample at 10 s has gaps of 9 s and 10 s around it, both over the limit, so it must
    // survive as a line of its own.
    for (std::int64_t t : {0, 1000, 10'000, 20'000, 21'000})
        store.Append(At(t, 3));
    const auto lines = PixelColumns(store, {0, 21'000}, 500).Lines(Curve::Height);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], (CurveLine{{10'000, 0.3}}));
}

TEST(PixelColumnsTest, EmptyStoreOrRangeDrawsNothing) {
    SampleStore store;
    EXPECT_TRUE(PixelColumns(store, {0, 60'000}, 100).Lines(Curve::Speed).empty());
    store.Append(At(100'000));
    // Only the neighbour beyond the range's end.
    EXPECT_EQ(Joined(PixelColumns(store, {0, 60'000}, 100).Lines(Curve::Speed)).size(), 1u);
}

TEST(PixelColumnsTest, StepsHoldEachValueUntilTheNext) {
    // A change of value adds a corner, the old value at the new time: the step at 2000 gives
    // {2000, 1} and then {2000, 2}. The equal values at 0 and 1000 add none, so four points become
    // six.
    const CurveLine floors = {{0, 1}, {1000, 1}, {2000, 2}, {3000, -1}};
    EXPECT_EQ(AsSteps(floors),
              (CurveLine{{0, 1}, {1000, 1}, {2000, 1}, {2000, 2}, {3000, 2}, {3000, -1}}));
    EXPECT_TRUE(AsSteps({}).empty());
}

} // namespace
} // namespace veltrano

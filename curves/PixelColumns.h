#pragma once

#include "curves/SampleStore.h"

#include <cstdint>
#include <vector>

namespace veltrano {

// A stretch of the time line, both ends included, in ms since 1970 UTC.
struct TimeRange {
    std::int64_t from = 0;
    std::int64_t to = 0;

    std::int64_t Length() const { return to - from; }
    bool operator==(const TimeRange&) const = default;
};

struct CurvePoint {
    std::int64_t timeMs = 0;
    double value = 0;

    bool operator==(const CurvePoint&) const = default;
};

// Points drawn joined; a line of one point is a sample standing alone.
using CurveLine = std::vector<CurvePoint>;

// Two samples further apart than this were not polled one after the other (polling stopped,
// or no reply came): the line breaks between them.
inline constexpr std::int64_t kLongestJoinedGapMs = 3000;

// What of a time range is drawn on a plot `columns` pixels wide. While the range holds no more
// than a few samples per column, every sample is drawn. Beyond that each column keeps only
// its first, lowest, highest and last sample, in time order, and a run of equal values only
// its ends: the line still reaches every extreme, and the cost of drawing depends on the width
// and not on how many samples there are. One sample on either side of the range is kept too,
// so lines run on to the edges.
//
// Lines break where two samples drawn one after the other are more than 3 s apart, or more
// than a column's width when that is wider: a shorter pause could not be seen.
class PixelColumns {
public:
    static constexpr std::size_t kPointsPerColumn = 4;

    PixelColumns(const SampleStore& samples, TimeRange range, int columns);

    std::vector<CurveLine> Lines(Curve curve) const;

    // Whether each column is reduced to its extremes; false while every sample is drawn.
    bool Reduced() const { return reduced_; }

private:
    const SampleStore& samples_;
    // The samples drawn are [first_, last_); inside the range are [inside_, beyond_).
    std::size_t first_ = 0;
    std::size_t inside_ = 0;
    std::size_t beyond_ = 0;
    std::size_t last_ = 0;
    // Column c holds the samples [bounds_[c], bounds_[c + 1]); empty unless reduced.
    std::vector<std::size_t> bounds_;
    bool reduced_ = false;
    std::int64_t longestJoinedGapMs_ = kLongestJoinedGapMs;
};

// A line drawn as steps: each value holds until the next sample, which jumps to its own.
CurveLine AsSteps(const CurveLine& line);

} // namespace veltrano

/*
 * Turns a time range of the store into joined lines for a plot. The constructor does the work
 * common to all curves: it finds the range's sample indexes and, when there are too many to draw,
 * the index bounds of each pixel column. Lines then picks the samples of one curve from these. The
 * indexes are taken once, so the object must be used before the store lets samples go.
 */
#include "curves/PixelColumns.h"

#include <algorithm>
#include <cmath>

namespace veltrano {

namespace {

// Adds samples to the lines, starting a new line after a gap.
class LineBuilder {
public:
    LineBuilder(const SampleStore& samples, Curve curve, std::int64_t longestJoinedGapMs)
        : samples_(samples), curve_(curve), longestJoinedGapMs_(longestJoinedGapMs) {}

    void Add(std::size_t index) {
        const Sample& sample = samples_[index];
        if (lines_.empty() || sample.timeMs - lines_.back().back().timeMs > longestJoinedGapMs_)
            lines_.emplace_back();
        lines_.back().push_back({sample.timeMs, Value(sample, curve_)});
    }

    // The same, but a run of equal values is kept as its two ends: the line between them is
    // the same line.
    void AddJoiningRuns(std::size_t index) {
        // Adding first lets the gap rule open a new line, so a run is not joined across a pause.
        // Of 5, 5, 5 at 1, 2 and 3 s the middle point is overwritten by the last, leaving 1 s and
        // 3 s.
        Add(index);
        CurveLine& line = lines_.back();
        const std::size_t size = line.size();
        if (size >= 3 && line[size - 1].value == line[size - 2].value &&
            line[size - 2].value == line[size - 3].value) {
            line[size - 2] = line[size - 1];
            line.pop_back();
        }
    }

    std::vector<CurveLine> Take() { return std::move(lines_); }

private:
    const SampleStore& samples_;
    Curve curve_;
    std::int64_t longestJoinedGapMs_;
    std::vector<CurveLine> lines_;
};

} // namespace

PixelColumns::PixelColumns(const SampleStore& samples, TimeRange range, int columns)
    : samples_(samples) {
    columns = std::max(columns, 1);
    inside_ = samples.FirstAtOrAfter(range.from);
    // With a range whose end lies before its start this gives no samples; otherwise the unsigned
    // differences below would wrap.
    beyond_ = std::max(inside_, samples.FirstAfter(range.to));
    first_ = inside_ > 0 ? inside_ - 1 : inside_;
    last_ = beyond_ < samples.Size() ? beyond_ + 1 : beyond_;

    // A week on 1000 columns makes a column 604800 ms wide, so pauses up to about ten minutes are
    // then joined.
    const double columnMs = static_cast<double>(range.Length()) / columns;
    longestJoinedGapMs_ =
        std::max(kLongestJoinedGapMs, static_cast<std::int64_t>(std::ceil(columnMs)));
    const auto count = static_cast<std::size_t>(columns);
    reduced_ = beyond_ - inside_ > kPointsPerColumn * count;
    if (!reduced_)
        return;
    bounds_.reserve(count + 1);
    bounds_.push_back(inside_);
    for (std::size_t column = 1; column < count; ++column) {
        const auto edge = range.from + static_cast<std::int64_t>(std::floor(columnMs * column));
        // A column without samples gets two equal bounds, which Lines skips; the clamp keeps the
        // bounds from ever going backwards.
        bounds_.push_back(std::clamp(samples.FirstAtOrAfter(edge), bounds_.back(), beyond_));
    }
    bounds_.push_back(beyond_);
}

std::vector<CurveLine> PixelColumns::Lines(Curve curve) const {
    LineBuilder lines(samples_, curve, longestJoinedGapMs_);
    if (!reduced_) {
        for (std::size_t index = first_; index < last_; ++index)
            lines.Add(index);
        return lines.Take();
    }
    if (first_ < inside_)
        lines.Add(first_);
    for (std::size_t column = 0; column + 1 < bounds_.size(); ++column) {
        const std::size_t begin = bounds_[column];
        const std::size_t end = bounds_[column + 1];
        if (begin == end)
            continue;
        const auto extremes = samples_.ExtremesOf(curve, begin, end);
        std::array<std::size_t, kPointsPerColumn> kept = {begin, extremes.lowest, extremes.highest,
                                                          end - 1};
        // The extremes may come in either order and may coincide with the ends: a column of one
        // sample gives the same index four times, and one is left.
        std::sort(kept.begin(), kept.end());
        const auto unique = std::unique(kept.begin(), kept.end());
        for (auto index = kept.begin(); index != unique; ++index)
            lines.AddJoiningRuns(*index);
    }
    if (beyond_ < last_)
        lines.Add(beyond_);
    return lines.Take();
}

CurveLine AsSteps(const CurveLine& line) {
    CurveLine steps;
    steps.reserve(line.size() * 2);
    for (const CurvePoint& point : line) {
        // From 1 at 0 s to 3 at 1 s the line gets an extra point, 1 at 1 s, so the jump is
        // upright.
        if (!steps.empty() && steps.back().value != point.value)
            steps.push_back({point.timeMs, steps.back().value});
        steps.push_back(point);
    }
    return steps;
}

} // namespace veltrano

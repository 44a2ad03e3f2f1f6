/*
 * Works out the time range to show, in milliseconds: recomputed from the newest sample at each
 * call while following, otherwise the stored one. Zoom and Pan derive a new range from the one
 * passed in and store it through Pause, which ends following. Follow sets it moving again.
 */
#include "curves/TimeWindow.h"

#include <algorithm>
#include <cmath>

namespace veltrano {

std::int64_t TimeWindow::LengthOf(Span span) {
    switch (span) {
    case Span::Minute:
        return 60'000;
    case Span::TenMinutes:
        return 600'000;
    case Span::Hour:
        return 3'600'000;
    // Has no fixed length, so it yields 0; Shown handles this span before asking for one.
    case Span::All:
        break;
    }
    return 0;
}

TimeRange TimeWindow::Shown(const SampleStore& samples, std::int64_t nowMs) const {
    if (!following_)
        return fixed_;
    const std::int64_t newest = samples.Empty() ? nowMs : samples.Newest().timeMs;
    if (span_ == Span::All) {
        // A single sample, or none, still gets a minute around it.
        const std::int64_t oldest = samples.Empty() ? newest : samples.Oldest().timeMs;
        return {std::min(oldest, newest - LengthOf(Span::Minute)), newest};
    }
    return {newest - LengthOf(span_), newest};
}

void TimeWindow::Follow(Span span) {
    span_ = span;
    following_ = true;
}

void TimeWindow::Pause(TimeRange shown) {
    fixed_ = shown;
    following_ = false;
}

void TimeWindow::Zoom(TimeRange shown, double factor, std::int64_t aroundMs) {
    const double length = static_cast<double>(shown.Length());
    // Clamped before the start is placed, so the fixed time keeps its position even at a length
    // limit.
    const auto zoomed = std::clamp(static_cast<std::int64_t>(std::llround(length * factor)),
                                   kShortestMs, kLongestMs);
    // Where the fixed time lies in the range, from 0 at its start to 1 at its end.
    const double at = length > 0 ? static_cast<double>(aroundMs - shown.from) / length : 0.5;
    // Zooming 0 to 60000 by 0.5 around 45000: at is 0.75, giving 22500 to 52500.
    const auto from = aroundMs - static_cast<std::int64_t>(std::llround(at * zoomed));
    Pause({from, from + zoomed});
}

void TimeWindow::Pan(TimeRange shown, std::int64_t byMs) {
    Pause({shown.from + byMs, shown.to + byMs});
}

} // namespace veltrano

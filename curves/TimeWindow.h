#pragma once

#include "curves/PixelColumns.h"
#include "curves/SampleStore.h"

#include <cstdint>

namespace veltrano {

// The stretch of time the charts show. While following, it ends at the newest sample and is
// as long as the span chosen ("全部": from the oldest sample on), so it moves on with every
// sample; paused, zoomed or panned, it stays where it was put.
class TimeWindow {
public:
    enum class Span { Minute, TenMinutes, Hour, All };

    // Zooming stops at these lengths.
    static constexpr std::int64_t kShortestMs = 5'000;
    static constexpr std::int64_t kLongestMs = 31LL * 24 * 3600 * 1000;

    static std::int64_t LengthOf(Span span);

    // What is shown now; `nowMs` stands in for the newest sample while there is none.
    TimeRange Shown(const SampleStore& samples, std::int64_t nowMs) const;

    bool Following() const { return following_; }
    Span ChosenSpan() const { return span_; }

    // Follows the newest sample over the span.
    void Follow(Span span);
    void Resume() { following_ = true; }
    // Keeps the range shown where it is.
    void Pause(TimeRange shown);
    // Makes the range shown `factor` times as long (below 1: shorter), the time `aroundMs`
    // staying where it is on the screen.
    void Zoom(TimeRange shown, double factor, std::int64_t aroundMs);
    // Moves the range shown later by `byMs` (earlier when negative).
    void Pan(TimeRange shown, std::int64_t byMs);

private:
    bool following_ = true;
    Span span_ = Span::Minute;
    TimeRange fixed_;
};

} // namespace veltrano

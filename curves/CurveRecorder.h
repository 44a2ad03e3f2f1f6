#pragma once

#include "curves/Sample.h"
#include "curves/SampleStore.h"
#include "link/StatusBlock.h"
#include "shell/Signal.h"

#include <cstdint>
#include <functional>

namespace veltrano {

// Keeps every status reading the live status group shows as a sample, from the moment the
// tool starts, whether or not a window draws them. A week of 1 Hz polling is kept; older
// samples are let go a chunk at a time.
class CurveRecorder {
public:
    // The wall clock, in ms since 1970-01-01 00:00 UTC.
    using Clock = std::function<std::int64_t()>;

    static constexpr std::int64_t kKeptForMs = 7LL * 24 * 3600 * 1000;
    // However fast replies come, no more than two weeks of 1 Hz polling are held.
    static constexpr std::size_t kMostSamples = 2 * 7 * 24 * 3600;

    // Listens to the readings shown, for as long as the recorder lives.
    explicit CurveRecorder(Signal<const StatusReading&>& readingShown);
    CurveRecorder(const CurveRecorder&) = delete;
    CurveRecorder& operator=(const CurveRecorder&) = delete;

    void SetClock(Clock clock) { clock_ = std::move(clock); }
    std::int64_t Now() const { return clock_(); }

    const SampleStore& Samples() const { return samples_; }
    // Forgets every sample.
    void Clear();

    Signal<const Sample&> Recorded;
    Signal<> Cleared;

private:
    void Record(const StatusReading& reading);

    Clock clock_;
    SampleStore samples_;
};

} // namespace veltrano

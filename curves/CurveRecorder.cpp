#include "curves/CurveRecorder.h"

#include <algorithm>
#include <chrono>

namespace veltrano {

namespace {

std::int64_t SystemClockMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace

CurveRecorder::CurveRecorder(Signal<const StatusReading&>& readingShown) : clock_(SystemClockMs) {
    readingShown.Connect([this](const StatusReading& reading) { Record(reading); });
}

// The samples stay in time order even when the computer's clock is set back: until the clock
// catches up, a sample takes the time of the one before it.
void CurveRecorder::Record(const StatusReading& reading) {
    std::int64_t now = clock_();
    if (!samples_.Empty())
        now = std::max(now, samples_.Newest().timeMs);
    const Sample sample{now, reading};
    samples_.Append(sample);
    samples_.ForgetOlderThan(now - kKeptForMs);
    samples_.KeepAtMost(kMostSamples);
    Recorded.Emit(sample);
}

void CurveRecorder::Clear() {
    samples_.Clear();
    Cleared.Emit();
}

} // namespace veltrano

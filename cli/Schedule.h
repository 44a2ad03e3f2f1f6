#pragma once

#include <chrono>

namespace veltrano::cli {

// Reads on a fixed schedule: the k-th is due at start + k × period, however long the ones
// before it took, so a night at 1 Hz gets a sample every second. When a read is due while the
// one before it still runs, it goes out as soon as that one ends; ticks that passed meanwhile
// are skipped, never made up for. With a period of 0 every read is due at once.
class Schedule {
public:
    using Clock = std::chrono::steady_clock;

    Schedule(Clock::time_point start, Clock::duration period) : start_(start), period_(period) {}

    // When the next read goes out, asked at `now`: its tick, or now when its tick has passed.
    Clock::time_point Next(Clock::time_point now);

private:
    Clock::time_point start_;
    Clock::duration period_;
    long long nextTick_ = 0;
};

} // namespace veltrano::cli

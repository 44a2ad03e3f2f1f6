// What a week of 1 Hz samples costs in memory: the store the curves window reads, beside the
// same readings decoded to doubles, the form a straightforward program would keep them in.
#include "qt/HeapUse.h"

#include "curves/SampleStore.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

using namespace veltrano;

constexpr std::size_t kWeek = 7 * 24 * 3600;

// Every value of the status block as a double, and the time.
struct DecodedSample {
    // 8 bytes of time and 18 doubles of 8 bytes make 152 bytes a sample.
    std::int64_t timeMs;
    std::array<double, 18> values;
};

// Depends on the second alone, so both forms hold identical readings. Second 600, for example,
// gives height 0, speed 120 and accelerationZ 100; fields not set here keep their defaults.
StatusReading ReadingAt(std::size_t second) {
    StatusReading reading;
    reading.height = static_cast<std::int16_t>(second % 600);
    reading.speed = static_cast<std::int16_t>(second % 160);
    reading.accelerationZ = static_cast<std::int16_t>(95 + second % 7);
    return reading;
}

void BM_CurveMemoryPerSample(benchmark::State& state) {
    using bench::HeapInUse;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        {
            // The inner block frees the store before the second baseline is taken.
            SampleStore store;
            for (std::size_t second = 0; second < kWeek; ++second)
                store.Append({static_cast<std::int64_t>(second) * 1000, ReadingAt(second)});
            // Must be read while the store is still alive; after the closing brace its memory
            // would no longer be counted.
            state.counters["store_B_per_sample"] =
                static_cast<double>(HeapInUse() - before) / kWeek;
        }
        // A fresh baseline, so that whatever the first half left on the heap is not charged to the
        // doubles.
        const std::size_t empty = HeapInUse();
        {
            std::vector<DecodedSample> decoded;
            // Reserving the whole week up front keeps spare capacity from vector growth out of the
            // figure, which should come to about 152 bytes a sample.
            decoded.reserve(kWeek);
            for (std::size_t second = 0; second < kWeek; ++second) {
                const StatusReading r = ReadingAt(second);
                DecodedSample sample{static_cast<std::int64_t>(second) * 1000, {}};
                // Raw integers are scaled here, so a height of 599 becomes 59.9 and a speed of 159
                // becomes 1.59.
                sample.values = {r.CurrentFloor() * 1.0,
                                 r.physicalFloor * 1.0,
                                 r.direction * 1.0,
                                 r.DoorOpen() ? 1.0 : 0.0,
                                 r.height / 10.0,
                                 r.speed / 100.0,
                                 r.pitch * 1.0,
                                 r.roll * 1.0,
                                 r.vibration / 1000.0,
                                 r.accelerationX / 10.0,
                                 r.accelerationY / 10.0,
                                 r.accelerationZ / 10.0,
                                 r.accelerationMax / 10.0,
                                 r.accelerationMin / 10.0,
                                 r.baseCalibrated * 1.0,
                                 r.floorsCalibrated * 1.0,
                                 r.stuck * 1.0,
                                 r.limit * 1.0};
                decoded.push_back(sample);
            }
            state.counters["doubles_B_per_sample"] =
                static_cast<double>(HeapInUse() - empty) / kWeek;
            // The elements are never read otherwise, so this keeps the compiler from dropping the
            // vector.
            benchmark::DoNotOptimize(decoded.data());
        }
    }
    // Below 1 means the store takes less memory than the doubles.
    state.counters["ratio"] =
        state.counters["store_B_per_sample"] / state.counters["doubles_B_per_sample"];
}
// One pass is enough: the counters are overwritten, not summed, on each iteration.
BENCHMARK(BM_CurveMemoryPerSample)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

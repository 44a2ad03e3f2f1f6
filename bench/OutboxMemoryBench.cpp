// What the monitor's outbox costs in memory while the broker is away: an hour of 8 sensors
// read once a second, held as the status JSON lines that wait for the broker, beside the bytes
// of those lines themselves, the least any program keeping them could hold. Goal: at most
// twice those bytes.
#include "qt/HeapUse.h"

#include "cli/MonitorMessages.h"
#include "cli/Outbox.h"
#include "cli/StatusText.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace veltrano;

constexpr std::size_t kSensors = 8;
constexpr std::size_t kHour = 3600;
// 2026-12-16 12:31:07.123 UTC.
constexpr std::int64_t kStartMs = 1'797'424'267'123;

// A car on the move: numbers of varying length, as the lines a real outage leaves.
StatusReading ReadingAt(std::size_t sensor, std::size_t second) {
    const auto step = static_cast<int>(second + 97 * sensor);
    StatusReading reading;
    reading.direction = static_cast<std::uint8_t>(step / 20 % 3);
    reading.physicalFloor = static_cast<std::uint8_t>(step / 30 % 22);
    reading.currentFloorByte = reading.physicalFloor;
    reading.displayMode = 1;
    reading.baseCalibrated = true;
    reading.floorsCalibrated = true;
    reading.height = static_cast<std::int16_t>(step % 600);
    reading.speed = static_cast<std::int16_t>(step % 160 - 80);
    reading.pitch = static_cast<std::int16_t>(step % 5 - 2);
    reading.roll = static_cast<std::int16_t>(step % 3 - 1);
    reading.vibration = static_cast<std::int16_t>(step % 40);
    reading.accelerationX = static_cast<std::int16_t>(step % 7 - 3);
    reading.accelerationY = static_cast<std::int16_t>(step % 5 - 2);
    reading.accelerationZ = static_cast<std::int16_t>(95 + step % 7);
    reading.accelerationMax = 112;
    reading.accelerationMin = 85;
    reading.doorByte = static_cast<std::uint8_t>(step / 10 % 2);
    return reading;
}

void BM_OutboxMemoryOfAnHourAway(benchmark::State& state) {
    using bench::HeapInUse;
    std::size_t jsonBytes = 0;
    for (auto _ : state) {
        jsonBytes = 0;
        const std::size_t before = HeapInUse();
        cli::Outbox outbox(86400);
        std::vector<std::size_t> queues;
        for (std::size_t sensor = 0; sensor < kSensors; ++sensor)
            queues.push_back(outbox.AddQueue(cli::SensorTopic("veltrano/gw", "ttyUSB0",
                                                              static_cast<std::uint8_t>(sensor + 1),
                                                              cli::kStatusLeaf)));
        for (std::size_t second = 0; second < kHour; ++second) {
            const auto timeMs = kStartMs + static_cast<std::int64_t>(second) * 1000;
            for (std::size_t sensor = 0; sensor < kSensors; ++sensor) {
                std::string line = cli::StatusJsonLine({timeMs, ReadingAt(sensor, second)});
                jsonBytes += line.size();
                outbox.AddReading(queues[sensor], std::move(line));
            }
        }
        state.counters["outbox_B"] = static_cast<double>(HeapInUse() - before);
        benchmark::DoNotOptimize(outbox.WaitingReadings());
    }
    const double readings = kSensors * kHour;
    state.counters["readings"] = readings;
    state.counters["json_B_per_reading"] = static_cast<double>(jsonBytes) / readings;
    state.counters["outbox_B_per_reading"] = state.counters["outbox_B"] / readings;
    state.counters["ratio"] = state.counters["outbox_B"] / static_cast<double>(jsonBytes);
}
BENCHMARK(BM_OutboxMemoryOfAnHourAway)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// What the traffic log costs in memory, in the real window, beside a bare QPlainTextEdit that
// holds the same lines (the widget the log used to be) and beside the bytes themselves: each
// line keeps its frame and its time, which is worth the frame's bytes and eight more.
#include "HeapUse.h"
#include "LogTraffic.h"

#include "shell/TrafficLog.h"

#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

namespace {

using namespace veltrano;
using namespace veltrano::bench;

void BM_LogMemoryPerLine(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    for (auto _ : state) {
        {
            LogWindow window;
            const std::size_t emptyWindow = HeapInUse();
            window.Poll(lines);
            state.counters["tool_B_per_line"] =
                static_cast<double>(HeapInUse() - emptyWindow) / lines;
        }

        ReferenceLog reference;
        const std::size_t emptyReference = HeapInUse();
        reference.Poll(lines);
        state.counters["reference_B_per_line"] =
            static_cast<double>(HeapInUse() - emptyReference) / lines;
    }
    const double frameAndTime = FrameBytesPerLine() + 8;
    state.counters["lines"] = lines;
    state.counters["frame_and_time_B"] = frameAndTime;
    state.counters["ratio_to_frame_and_time"] = state.counters["tool_B_per_line"] / frameAndTime;
    state.counters["ratio"] =
        state.counters["tool_B_per_line"] / state.counters["reference_B_per_line"];
}
BENCHMARK(BM_LogMemoryPerLine)
    ->Arg(kDayOfPollingLines)
    ->Arg(kWeekOfPollingLines)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

// Noise streamed in full 2048-byte chunks: the log's cost per byte received, beside the one
// byte it is.
void BM_LogMemoryPerReceivedByte(benchmark::State& state) {
    constexpr int kChunks = 2000;
    TMybuf noise(TComm::kChunkBytes);
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<std::uint8_t>(i * 131 + 7);
    for (auto _ : state) {
        LogWindow window;
        const std::size_t empty = HeapInUse();
        for (int chunk = 0; chunk < kChunks; ++chunk) {
            window.comm.Receive(noise);
            if (chunk % 100 == 0)
                QApplication::processEvents();
        }
        QApplication::processEvents();
        state.counters["tool_B_per_byte"] = static_cast<double>(HeapInUse() - empty) /
                                            (static_cast<double>(kChunks) * noise.size());
    }
    state.counters["reference_B_per_byte"] = 1;
    state.counters["ratio"] = state.counters["tool_B_per_byte"];
}
BENCHMARK(BM_LogMemoryPerReceivedByte)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

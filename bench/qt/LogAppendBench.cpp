// One more line in a traffic log that has grown for a day and for a week: it must cost what it
// costs in an empty log. Both are measured in the same run, and beside them a QPlainTextEdit
// holding the same lines, the widget a log is usually shown in. The three take turns in short
// rounds and are timed by the processor time of the thread that adds and paints, so that other
// work on the machine leaves the ratios alone.
#include "LogTraffic.h"

#include "shell/TrafficLog.h"

#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <functional>

namespace {

using namespace veltrano;
using namespace veltrano::bench;

constexpr int kRounds = 10;
constexpr int kLinesPerRound = 200;

// Processor time of the calling thread, which is the thread that paints.
std::chrono::nanoseconds ThreadTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Each line is followed by the event loop, which paints it.
std::chrono::nanoseconds Round(const std::function<void()>& append) {
    const auto start = ThreadTime();
    for (int line = 0; line < kLinesPerRound; ++line) {
        append();
        QApplication::processEvents();
    }
    return ThreadTime() - start;
}

double MicrosecondsPerLine(std::chrono::nanoseconds spent) {
    return std::chrono::duration<double, std::micro>(spent).count() / (kRounds * kLinesPerRound);
}

void BM_AppendToALongLog(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    for (auto _ : state) {
        LogWindow empty;
        LogWindow full;
        full.Poll(lines);
        ReferenceLog reference;
        reference.Poll(lines);

        const auto toEmpty = [&empty] { empty.form.MSG_RC_LST(StatusReply()); };
        const auto toFull = [&full] { full.form.MSG_RC_LST(StatusReply()); };
        const auto toReference = [&reference] { reference.text.appendPlainText(reference.reply); };
        // A first round warms fonts and caches up; the empty log is cleared after it.
        Round(toEmpty);
        Round(toFull);
        Round(toReference);
        empty.form.Memo_MSG.Clear();
        QApplication::processEvents();

        std::chrono::nanoseconds emptyTime{}, fullTime{}, referenceTime{};
        for (int round = 0; round < kRounds; ++round) {
            emptyTime += Round(toEmpty);
            fullTime += Round(toFull);
            referenceTime += Round(toReference);
        }
        state.counters["empty_log_us"] = MicrosecondsPerLine(emptyTime);
        state.counters["long_log_us"] = MicrosecondsPerLine(fullTime);
        state.counters["reference_us"] = MicrosecondsPerLine(referenceTime);
    }
    state.counters["lines"] = lines;
    state.counters["ratio_to_empty"] =
        state.counters["long_log_us"] / state.counters["empty_log_us"];
    state.counters["ratio_to_reference"] =
        state.counters["long_log_us"] / state.counters["reference_us"];
}
BENCHMARK(BM_AppendToALongLog)
    ->Arg(kDayOfPollingLines)
    ->Arg(kWeekOfPollingLines)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

} // namespace

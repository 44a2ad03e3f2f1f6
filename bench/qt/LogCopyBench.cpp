// "全选" then "复制" on a week of log: the time until the text is on the clipboard (as the user
// waits for it, and as processor time), and the memory it takes beyond the log, beside the
// text itself. The time reference does the same in a QPlainTextEdit holding the same lines:
// select all, copy.
#include "HeapUse.h"
#include "LogTraffic.h"

#include "qt/LogView.h"

#include <QClipboard>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace {

using namespace veltrano;
using namespace veltrano::bench;

double Seconds(std::chrono::steady_clock::duration span) {
    return std::chrono::duration<double>(span).count();
}

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void BM_SelectAllAndCopy(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    for (auto _ : state) {
        LogWindow window;
        window.Poll(lines);
        auto* log = window.view.findChild<LogView*>(QStringLiteral("Memo_MSG"));
        QApplication::clipboard()->clear();
        QApplication::processEvents();

        const std::size_t before = HeapInUse();
        const double startThread = ThreadSeconds();
        const auto start = std::chrono::steady_clock::now();
        log->selectAll();
        log->CopySelection();
        QApplication::processEvents();
        // Until the text can be pasted: a QPlainTextEdit makes it only when it is asked for.
        benchmark::DoNotOptimize(QApplication::clipboard()->text().size());
        const double seconds = Seconds(std::chrono::steady_clock::now() - start);
        const double cpuSeconds = ThreadSeconds() - startThread;
        const std::size_t extra = HeapInUse() - before;

        const QString copied = QApplication::clipboard()->text();
        const auto textBytes = static_cast<double>(copied.size()) * sizeof(QChar);
        QApplication::clipboard()->clear();

        ReferenceLog reference;
        reference.Poll(lines);
        QApplication::processEvents();
        const double referenceStart = ThreadSeconds();
        reference.text.selectAll();
        reference.text.copy();
        QApplication::processEvents();
        benchmark::DoNotOptimize(QApplication::clipboard()->text().size());
        const double referenceSeconds = ThreadSeconds() - referenceStart;
        if (QApplication::clipboard()->text() != copied)
            state.SkipWithError("the reference copied other text");

        state.counters["lines"] = lines;
        state.counters["copied_lines"] = static_cast<double>(copied.count(QLatin1Char('\n')) + 1);
        state.counters["seconds"] = seconds;
        state.counters["cpu_seconds"] = cpuSeconds;
        state.counters["reference_cpu_seconds"] = referenceSeconds;
        state.counters["ratio"] = cpuSeconds / referenceSeconds;
        state.counters["text_MB"] = textBytes / 1e6;
        state.counters["extra_MB"] = static_cast<double>(extra) / 1e6;
        state.counters["extra_to_text"] = static_cast<double>(extra) / textBytes;
        QApplication::clipboard()->clear();
    }
}
BENCHMARK(BM_SelectAllAndCopy)->Arg(kWeekOfPollingLines)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

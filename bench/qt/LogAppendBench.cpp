// One more line in a traffic log that has grown for a day and for a week: it must cost what it
// costs in an empty log. Both are measured in the same run, and beside them a QPlainTextEdit
// holding the same lines, the widget a log is usually shown in.
#include "LogTraffic.h"

#include "shell/TrafficLog.h"

#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace veltrano;
using namespace veltrano::bench;

constexpr int kAppends = 2000;

// Each line is followed by the event loop, which paints it.
template <typename Append> double MicrosecondsPerLine(Append append) {
    const auto start = std::chrono::steady_clock::now();
    for (int line = 0; line < kAppends; ++line) {
        append();
        QApplication::processEvents();
    }
    const auto spent = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::micro>(spent).count() / kAppends;
}

void BM_AppendToALongLog(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const auto appendReply = [](LogWindow& window) {
        return [&window] { window.form.MSG_RC_LST(StatusReply()); };
    };
    for (auto _ : state) {
        {
            // A first round warms fonts and caches up; the log is cleared after it.
            LogWindow empty;
            MicrosecondsPerLine(appendReply(empty));
            empty.form.Memo_MSG.Clear();
            QApplication::processEvents();
            state.counters["empty_log_us"] = MicrosecondsPerLine(appendReply(empty));
        }
        {
            LogWindow window;
            window.Poll(lines);
            state.counters["long_log_us"] = MicrosecondsPerLine(appendReply(window));
        }
        QPlainTextEdit reference;
        reference.resize(905, 121);
        reference.show();
        const QString request = QString::fromStdString(FormatLogLine(kSentPrefix, StatusRequest()));
        const QString reply = QString::fromStdString(FormatLogLine(kReceivedPrefix, StatusReply()));
        for (int line = 0; line < lines; line += 2) {
            reference.appendPlainText(request);
            reference.appendPlainText(reply);
            if (line % 20'000 == 0)
                QApplication::processEvents();
        }
        QApplication::processEvents();
        state.counters["reference_us"] =
            MicrosecondsPerLine([&reference, &reply] { reference.appendPlainText(reply); });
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

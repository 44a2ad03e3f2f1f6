// What the traffic log costs in memory, in the real window, beside a bare QPlainTextEdit that
// holds the same lines (the widget the log used to be) and beside the bytes themselves.
#include "HeapUse.h"

#include "features/ServiceTool.h"
#include "qt/FormView.h"
#include "shell/TrafficLog.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

namespace {

using namespace veltrano;
using veltrano::bench::HeapInUse;
using veltrano::testing::Bytes;

// A day of polling once a second: a status request and its reply every second.
constexpr int kDayOfPollingLines = 172'800;

const TMybuf& StatusRequest() {
    static const TMybuf request = Bytes("01 03 00 03 00 1C B4 03");
    return request;
}

const TMybuf& StatusReply() {
    static const TMybuf reply = Bytes(
        "01 03 38 00 01 00 FE 00 03 00 00 00 01 01 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
        "00 00 00 00 FF FB 00 07 04 D2 00 96 02 03 00 01 FF F6 00 05 00 62 00 00 00 70 00 55 00 "
        "01 3D 77");
    return reply;
}

// The window as the tool shows it, with the log filled.
struct Window {
    testing::FakeComm comm;
    testing::RecordingDialogs dialogs;
    testing::FixedPortList ports;
    ServiceTool tool{comm, dialogs, ports};
    TForm1& form = tool.form;
    FormView view{form};
};

void BM_LogMemoryPerLine(benchmark::State& state) {
    for (auto _ : state) {
        const std::size_t toolBefore = HeapInUse();
        {
            Window window;
            window.view.show();
            QApplication::processEvents();
            const std::size_t emptyWindow = HeapInUse();
            for (int line = 0; line < kDayOfPollingLines; line += 2) {
                window.form.MSG_LST(StatusRequest());
                window.form.MSG_RC_LST(StatusReply());
                if (line % 2000 == 0)
                    QApplication::processEvents();
            }
            QApplication::processEvents();
            state.counters["tool_B_per_line"] =
                static_cast<double>(HeapInUse() - emptyWindow) / kDayOfPollingLines;
        }
        benchmark::DoNotOptimize(toolBefore);

        QPlainTextEdit reference;
        reference.resize(905, 121);
        reference.show();
        QApplication::processEvents();
        const std::size_t emptyReference = HeapInUse();
        const QString request = QString::fromStdString(FormatLogLine(kSentPrefix, StatusRequest()));
        const QString reply = QString::fromStdString(FormatLogLine(kReceivedPrefix, StatusReply()));
        for (int line = 0; line < kDayOfPollingLines; line += 2) {
            reference.appendPlainText(request);
            reference.appendPlainText(reply);
            if (line % 2000 == 0)
                QApplication::processEvents();
        }
        QApplication::processEvents();
        state.counters["reference_B_per_line"] =
            static_cast<double>(HeapInUse() - emptyReference) / kDayOfPollingLines;
    }
    state.counters["ratio"] =
        state.counters["tool_B_per_line"] / state.counters["reference_B_per_line"];
}
BENCHMARK(BM_LogMemoryPerLine)->Unit(benchmark::kSecond)->Iterations(1);

// Noise streamed in full 2048-byte chunks: the log's cost per byte received, beside the one
// byte it is.
void BM_LogMemoryPerReceivedByte(benchmark::State& state) {
    constexpr int kChunks = 2000;
    TMybuf noise(TComm::kChunkBytes);
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<std::uint8_t>(i * 131 + 7);
    for (auto _ : state) {
        Window window;
        window.view.show();
        QApplication::processEvents();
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

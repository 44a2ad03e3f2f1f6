// The traffic log after a day of polling once a second: about 86,400 requests and as many
// replies. Appending the next line must stay cheap however long the log has grown.
#include "qt/FormView.h"
#include "shell/Unit1.h"
#include "support/Fakes.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

using veltrano::testing::Bytes;

constexpr int kDayOfPollingLines = 170'000;

const veltrano::TMybuf& StatusReply() {
    static const veltrano::TMybuf reply = Bytes(
        "01 03 38 00 01 00 FE 00 03 00 00 00 01 01 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
        "00 00 00 00 FF FB 00 07 04 D2 00 96 02 03 00 01 FF F6 00 05 00 62 00 00 00 70 00 55 00 "
        "01 3D 77");
    return reply;
}

void BM_AppendToADayLongLog(benchmark::State& state) {
    veltrano::testing::FakeComm comm;
    veltrano::testing::RecordingDialogs dialogs;
    veltrano::testing::FixedPortList ports;
    veltrano::TForm1 form(comm, dialogs, ports);
    veltrano::FormView view(form);
    view.show();

    for (int line = 0; line < kDayOfPollingLines; ++line)
        form.MSG_RC_LST(StatusReply());
    QApplication::processEvents();

    for (auto _ : state) {
        form.MSG_RC_LST(StatusReply());
        QApplication::processEvents();
    }
    state.counters["lines"] = static_cast<double>(form.Memo_MSG.LineCount());
}
BENCHMARK(BM_AppendToADayLongLog)->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace

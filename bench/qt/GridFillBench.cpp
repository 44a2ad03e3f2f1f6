// Generating the floor table in the real window, beside filling a plain QTableWidget with the
// same cells: the time per row must stay a small multiple of the reference's and must not grow
// with the number of rows.
#include "features/ServiceTool.h"
#include "qt/FormView.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QTableWidget>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace veltrano;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

// Floors -10 to highest with floor 0: `rows` rows.
void BM_FillFloorGrid(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    testing::FakeComm comm;
    testing::RecordingDialogs dialogs;
    testing::FixedPortList ports;
    ServiceTool app(comm, dialogs, ports);
    TForm1& form = app.form;
    FormView view(form);
    view.show();
    QApplication::processEvents();
    form.Get<Edit>("Edit63").SetText("-10");
    form.Get<Edit>("Edit64").SetText(std::to_string(rows - 11));
    form.Get<CheckBox>("CheckBox1").SetChecked(true);

    QTableWidget reference(0, 3);
    reference.resize(208, 481);
    reference.show();
    QApplication::processEvents();

    Grid& grid = form.Get<Grid>("AdvStringGrid1");
    Button& generate = form.Get<Button>("Button21");
    Clock::duration tool{};
    Clock::duration plain{};
    for (auto _ : state) {
        // Each round starts from the designed ten empty rows, as the first generation does.
        grid.SetRowCount(1);
        grid.SetRowCount(11);
        reference.setRowCount(0);
        QApplication::processEvents();

        auto start = Clock::now();
        form.RunEvent([&] { generate.Click(); });
        QApplication::processEvents();
        tool += Clock::now() - start;

        start = Clock::now();
        reference.setRowCount(rows);
        for (int row = 0; row < rows; ++row) {
            reference.setItem(row, 0, new QTableWidgetItem(QString::number(row)));
            reference.setItem(row, 1, new QTableWidgetItem(QString::number(row - 10)));
            reference.setItem(row, 2, new QTableWidgetItem(QStringLiteral("0")));
        }
        QApplication::processEvents();
        plain += Clock::now() - start;
    }
    const auto rounds = static_cast<double>(state.iterations());
    state.counters["tool_ms"] = Milliseconds(tool) / rounds;
    state.counters["reference_ms"] = Milliseconds(plain) / rounds;
    state.counters["tool_us_per_row"] = 1000 * Milliseconds(tool) / rounds / rows;
    state.counters["ratio"] = Milliseconds(tool) / Milliseconds(plain);
}
BENCHMARK(BM_FillFloorGrid)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace

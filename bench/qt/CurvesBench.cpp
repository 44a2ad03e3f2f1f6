// The curves window holding a week of 1 Hz samples. Drawing the whole week must cost about what
// drawing the last minute does, and far less than handing every point to Qt Charts; adding a
// sample while following must cost about what the very first one does.
#include "features/ServiceTool.h"
#include "qt/CurveChart.h"
#include "qt/CurvesWindow.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>

#include <time.h>

namespace {

using namespace veltrano;
// The process's own processor time: the machine may be busy with other work, which the wall
// clock would count against whichever side it happened to fall on.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now() { return time_point(duration(ProcessTimeNs())); }

    static std::int64_t ProcessTimeNs() {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
    }
};

constexpr std::int64_t kStart = 1'800'000'000'000;
constexpr int kWeekSeconds = 7 * 24 * 3600;

double Milliseconds(Clock::duration span) {
    return std::chrono::duration<double, std::milli>(span).count();
}

// A car in service: a trip of 2.8 m up or down every 40 s, with the noise of a real sensor on
// the accelerations, the vibration and the angles, so that no two pixel columns are alike.
class Ride {
public:
    StatusReading At(std::int64_t second) {
        const double phase = static_cast<double>(second % 40) / 40.0;
        const bool up = (second / 40) % 2 == 0;
        const double travel = phase < 0.25 ? 0 : std::min(1.0, (phase - 0.25) / 0.5);
        const double shape = (1 - std::cos(travel * 3.14159265358979)) / 2;
        const double height = (up ? shape : 1 - shape) * 28;
        StatusReading reading;
        reading.height = static_cast<std::int16_t>(std::lround(height + 28 * floor_));
        reading.speed = static_cast<std::int16_t>(
            travel > 0 && travel < 1 ? std::lround(140 * std::sin(travel * 3.14159265358979)) : 0);
        reading.direction = reading.speed == 0 ? 0 : up ? 1 : 2;
        reading.currentFloorByte = static_cast<std::uint8_t>(floor_ + (height > 14 ? 2 : 1));
        reading.accelerationZ = static_cast<std::int16_t>(98 + noise_(random_));
        reading.accelerationX = static_cast<std::int16_t>(noise_(random_));
        reading.accelerationY = static_cast<std::int16_t>(noise_(random_));
        reading.vibration = static_cast<std::int16_t>(5 + reading.speed / 8 + noise_(random_));
        reading.pitch = static_cast<std::int16_t>(noise_(random_) / 2);
        reading.roll = static_cast<std::int16_t>(noise_(random_) / 2);
        return reading;
    }

private:
    std::mt19937 random_{17};
    std::uniform_int_distribution<int> noise_{-3, 3};
    int floor_ = 3;
};

// The tool with its curves window on the screen, following, holding `seconds` of samples.
struct CurvesOnScreen {
    explicit CurvesOnScreen(int seconds) {
        tool.liveCurves.SetClock([this] { return now; });
        for (int second = 0; second < seconds; ++second)
            Add();
        window.resize(1180, 780);
        window.show();
        QApplication::processEvents();
    }

    void Add() {
        now += 1000;
        tool.liveStatus.ReadingShown.Emit(ride.At((now - kStart) / 1000));
    }

    // Draws what the range shows and puts it on a picture, as the screen would.
    void Render() {
        QApplication::processEvents();
        for (CurveChart* chart : window.Charts())
            benchmark::DoNotOptimize(chart->grab());
    }

    testing::FakeComm comm;
    testing::RecordingDialogs dialogs;
    testing::FixedPortList ports;
    ServiceTool tool{comm, dialogs, ports};
    Ride ride;
    std::int64_t now = kStart;
    CurvesWindow window{tool.liveCurves, tool.form};
};

// Qt Charts holding every point: the three charts of the window, the same curves, axes and
// size, each series with every sample of the range.
struct EveryPoint {
    explicit EveryPoint(const CurvesOnScreen& shown) {
        for (const CurveChart* model : shown.window.Charts()) {
            auto& chart = charts.emplace_back(std::make_unique<QChartView>());
            chart->setRenderHint(QPainter::Antialiasing);
            chart->resize(model->size());
            auto* time = new QDateTimeAxis(chart->chart());
            chart->chart()->addAxis(time, Qt::AlignBottom);
            auto* values = new QValueAxis(chart->chart());
            chart->chart()->addAxis(values, Qt::AlignLeft);
            for (const CurveChart::CurveStyle& style : model->Curves()) {
                auto* series = new QLineSeries(chart->chart());
                chart->chart()->addSeries(series);
                series->attachAxis(time);
                series->attachAxis(values);
                QList<QPointF> all;
                const SampleStore& samples = shown.tool.liveCurves.Samples();
                all.reserve(static_cast<qsizetype>(samples.Size()));
                for (std::size_t i = 0; i < samples.Size(); ++i)
                    all.append(QPointF(static_cast<qreal>(samples[i].timeMs),
                                       Value(samples[i], style.curve)));
                lines.push_back({series, std::move(all)});
            }
            time->setRange(
                QDateTime::fromMSecsSinceEpoch(shown.tool.liveCurves.Samples().Oldest().timeMs),
                QDateTime::fromMSecsSinceEpoch(shown.tool.liveCurves.Samples().Newest().timeMs));
            values->setRange(-5, 150);
            chart->show();
        }
        QApplication::processEvents();
    }

    void Render() {
        for (auto& [series, points] : lines)
            series->replace(points);
        QApplication::processEvents();
        for (const auto& chart : charts)
            benchmark::DoNotOptimize(chart->grab());
    }

    std::vector<std::unique_ptr<QChartView>> charts;
    std::vector<std::pair<QLineSeries*, QList<QPointF>>> lines;
};

Clock::duration Median(std::vector<Clock::duration> times) {
    std::nth_element(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2),
                     times.end());
    return times[times.size() / 2];
}

// One redraw of the range chosen, put on the screen.
Clock::duration TimeRedraw(CurvesOnScreen& shown, TimeWindow::Span span) {
    shown.window.ChooseSpan(span);
    // The plots line up again after the axes' labels changed.
    shown.Render();
    shown.Render();
    const auto start = Clock::now();
    shown.window.Redraw();
    shown.Render();
    return Clock::now() - start;
}

void BM_CurvesRedrawAWeek(benchmark::State& state) {
    constexpr int kRounds = 20;
    for (auto _ : state) {
        CurvesOnScreen shown(kWeekSeconds);
        // In turns, so that a busy moment of the machine weighs on both alike.
        std::vector<Clock::duration> minutes;
        std::vector<Clock::duration> weeks;
        for (int round = 0; round < kRounds; ++round) {
            minutes.push_back(TimeRedraw(shown, TimeWindow::Span::Minute));
            weeks.push_back(TimeRedraw(shown, TimeWindow::Span::All));
        }
        const auto minute = Median(minutes);
        const auto week = Median(weeks);

        EveryPoint reference(shown);
        const auto start = Clock::now();
        reference.Render();
        const auto everyPoint = Clock::now() - start;

        state.counters["minute_ms"] = Milliseconds(minute);
        state.counters["week_ms"] = Milliseconds(week);
        state.counters["every_point_ms"] = Milliseconds(everyPoint);
        state.counters["week_to_minute"] = Milliseconds(week) / Milliseconds(minute);
        state.counters["every_point_to_week"] = Milliseconds(everyPoint) / Milliseconds(week);
    }
}
BENCHMARK(BM_CurvesRedrawAWeek)->Unit(benchmark::kSecond)->Iterations(1);

Clock::duration TimeAdding(CurvesOnScreen& shown, int rounds, bool fromEmpty) {
    Clock::duration total{};
    for (int round = 0; round < rounds; ++round) {
        if (fromEmpty) {
            shown.tool.liveCurves.Clear();
            shown.Render();
        }
        const auto start = Clock::now();
        shown.Add();
        shown.Render();
        total += Clock::now() - start;
    }
    return total / rounds;
}

void BM_CurvesAddASample(benchmark::State& state) {
    constexpr int kRounds = 200;
    for (auto _ : state) {
        CurvesOnScreen empty(0);
        const auto first = TimeAdding(empty, kRounds, true);
        CurvesOnScreen week(kWeekSeconds);
        const auto next = TimeAdding(week, kRounds, false);
        state.counters["first_sample_ms"] = Milliseconds(first);
        state.counters["week_held_ms"] = Milliseconds(next);
        state.counters["week_held_to_first"] = Milliseconds(next) / Milliseconds(first);
    }
}
BENCHMARK(BM_CurvesAddASample)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

// The curves window holding a week of 1 Hz samples. A redraw must cost about what plain Qt
// Charts takes to lay out and paint the same points (the ones the window decimates to, about
// four a column of two pixels, in three charts of the window's size with its nine curves);
// drawing the whole week must cost about what drawing the last minute does, and far less than
// handing every point to Qt Charts; adding a sample while following must cost about what the
// very first one does.
#include "curves/PixelColumns.h"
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
#include <map>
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

// Plain Qt Charts beside the window: three charts of the same sizes, each with a time axis and
// a value axis on either side and a line series a curve, and nothing else.
class PlainCharts {
public:
    explicit PlainCharts(const CurvesOnScreen& shown) {
        for (const CurveChart* model : shown.window.Charts()) {
            Chart& chart = charts_.emplace_back();
            chart.view = std::make_unique<QChartView>();
            chart.view->resize(model->size());
            QChart* plot = chart.view->chart();
            chart.time = new QDateTimeAxis(plot);
            plot->addAxis(chart.time, Qt::AlignBottom);
            chart.left = new QValueAxis(plot);
            plot->addAxis(chart.left, Qt::AlignLeft);
            chart.right = new QValueAxis(plot);
            plot->addAxis(chart.right, Qt::AlignRight);
            for (const CurveChart::CurveStyle& style : model->Curves()) {
                auto* series = new QLineSeries(plot);
                series->setPen(QPen(style.color, 1));
                plot->addSeries(series);
                series->attachAxis(chart.time);
                series->attachAxis(style.rightAxis ? chart.right : chart.left);
                chart.lines.push_back({series, style.curve});
            }
            chart.view->show();
        }
        QApplication::processEvents();
    }

    // The points of a range: every sample in it (drawn as the window draws dense views, with
    // thin lines and without antialiasing), or the ones the window decimates it to (drawn as
    // the window draws them: smoothed, with wider lines, only while every sample is drawn).
    enum class Points { Every, Decimated };

    void Take(const CurvesOnScreen& shown, TimeRange range, Points points) {
        const SampleStore& samples = shown.tool.liveCurves.Samples();
        const PixelColumns columns(samples, range, shown.window.Charts().front()->PlotWidth() / 2);
        range_ = range;
        smooth_ = points == Points::Decimated && !columns.Reduced();
        for (Chart& chart : charts_) {
            for (auto& [series, curve] : chart.lines) {
                QList<QPointF>& taken = points_[series];
                taken.clear();
                if (points == Points::Every) {
                    const std::size_t from = samples.FirstAtOrAfter(range.from);
                    const std::size_t to = samples.FirstAfter(range.to);
                    taken.reserve(static_cast<qsizetype>(to - from));
                    for (std::size_t i = from; i < to; ++i)
                        taken.append(QPointF(static_cast<qreal>(samples[i].timeMs),
                                             Value(samples[i], curve)));
                } else {
                    for (const CurveLine& line : columns.Lines(curve))
                        for (const CurvePoint& point : line)
                            taken.append(QPointF(static_cast<qreal>(point.timeMs), point.value));
                }
            }
        }
    }

    // Lays the points out in the range and paints the charts, as a redraw of the window does.
    void Render() {
        for (Chart& chart : charts_) {
            chart.view->setRenderHint(QPainter::Antialiasing, smooth_);
            chart.time->setRange(QDateTime::fromMSecsSinceEpoch(range_.from),
                                 QDateTime::fromMSecsSinceEpoch(range_.to));
            chart.left->setRange(-5, 150);
            chart.right->setRange(-5, 15);
            for (auto& [series, curve] : chart.lines) {
                QPen pen = series->pen();
                pen.setWidthF(smooth_ ? 1.5 : 1);
                series->setPen(pen);
                series->replace(points_[series]);
            }
        }
        QApplication::processEvents();
        for (const Chart& chart : charts_)
            benchmark::DoNotOptimize(chart.view->grab());
    }

    qsizetype PointsPerSeries() const { return points_.begin()->second.size(); }

private:
    struct Chart {
        std::unique_ptr<QChartView> view;
        QDateTimeAxis* time = nullptr;
        QValueAxis* left = nullptr;
        QValueAxis* right = nullptr;
        std::vector<std::pair<QLineSeries*, Curve>> lines;
    };
    std::vector<Chart> charts_;
    std::map<QLineSeries*, QList<QPointF>> points_;
    TimeRange range_;
    bool smooth_ = false;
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

// The same range drawn again by plain Qt Charts with the points the window draws for it.
Clock::duration TimeReference(PlainCharts& reference, const CurvesOnScreen& shown,
                              TimeRange range) {
    reference.Take(shown, range, PlainCharts::Points::Decimated);
    reference.Render();
    reference.Render();
    const auto start = Clock::now();
    reference.Render();
    return Clock::now() - start;
}

void BM_CurvesRedrawAWeek(benchmark::State& state) {
    constexpr int kRounds = 20;
    for (auto _ : state) {
        CurvesOnScreen shown(kWeekSeconds);
        const TimeRange week{shown.tool.liveCurves.Samples().Oldest().timeMs, shown.now};
        const TimeRange minute{shown.now - 60'000, shown.now};
        PlainCharts plain(shown);
        // In turns, so that a busy moment of the machine weighs on all alike.
        std::vector<Clock::duration> minutes, weeks, plainMinutes, plainWeeks;
        for (int round = 0; round < kRounds; ++round) {
            minutes.push_back(TimeRedraw(shown, TimeWindow::Span::Minute));
            weeks.push_back(TimeRedraw(shown, TimeWindow::Span::All));
            plainMinutes.push_back(TimeReference(plain, shown, minute));
            plainWeeks.push_back(TimeReference(plain, shown, week));
        }
        const double minuteMs = Milliseconds(Median(minutes));
        const double weekMs = Milliseconds(Median(weeks));
        const double plainMinuteMs = Milliseconds(Median(plainMinutes));
        const double plainWeekMs = Milliseconds(Median(plainWeeks));
        state.counters["points_per_series"] = static_cast<double>(plain.PointsPerSeries());

        plain.Take(shown, week, PlainCharts::Points::Every);
        const auto start = Clock::now();
        plain.Render();
        const double everyPointMs = Milliseconds(Clock::now() - start);

        state.counters["minute_ms"] = minuteMs;
        state.counters["week_ms"] = weekMs;
        state.counters["plain_minute_ms"] = plainMinuteMs;
        state.counters["plain_week_ms"] = plainWeekMs;
        state.counters["minute_to_plain"] = minuteMs / plainMinuteMs;
        state.counters["week_to_plain"] = weekMs / plainWeekMs;
        state.counters["week_to_minute"] = weekMs / minuteMs;
        state.counters["every_point_ms"] = everyPointMs;
        state.counters["every_point_to_week"] = everyPointMs / weekMs;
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

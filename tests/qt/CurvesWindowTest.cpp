// The window "实时曲线": how it is opened, what it draws, how it is read and what it exports.
#include "qt/CurvesWindow.h"
#include "features/ServiceTool.h"
#include "qt/CurveChart.h"
#include "qt/CurvesOpener.h"
#include "qt/FormView.h"
#include "support/CommaLocale.h"
#include "support/ExampleReading.h"
#include "support/Fakes.h"
#include "support/FixedTimeZone.h"
#include "support/qt/DesignedLayout.h"
#include "support/qt/EventWait.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace veltrano::testing {
namespace {

using namespace std::chrono_literals;

// Milliseconds since the epoch, on a whole minute and a whole second. The n-th sample after it
// lies exactly n * 1000 later, so expected axis ends and file times can be written as plain sums.
constexpr std::int64_t kStart = 1'800'000'000'000;

// A car going up and down between two floors 2.8 m apart once a minute.
StatusReading RideAt(std::int64_t second) {
    // Second 0 gives height 0 and speed 0. Second 15, a quarter turn, gives height 14 and speed
    // 147. Second 30 gives height 28 and speed 0. Height counts tenths of a metre and speed
    // hundredths of a metre per second, so 28 is the 2.8 m between the floors.
    const double phase = static_cast<double>(second % 60) / 60.0 * 2 * 3.14159265358979;
    StatusReading reading;
    reading.height = static_cast<std::int16_t>(std::lround(14 - 14 * std::cos(phase)));
    reading.speed = static_cast<std::int16_t>(std::lround(std::abs(146.6 * std::sin(phase))));
    // The band of 0.01 around zero makes the car stand still at seconds 0 and 30, where the sine
    // of the shortened pi is not exactly 0. One second later it is already about 0.105, well
    // outside the band.
    reading.direction = std::sin(phase) > 0.01 ? 1 : std::sin(phase) < -0.01 ? 2 : 0;
    // Both floor fields change at the same half-way height, so they cannot disagree. Height 14
    // itself counts as the upper floor, which holds from second 15 to second 45 of the minute.
    reading.currentFloorByte = reading.height < 14 ? 1 : 2;
    reading.physicalFloor = reading.height < 14 ? 0 : 1;
    reading.accelerationZ = static_cast<std::int16_t>(98 + std::lround(1.5 * std::cos(phase)));
    // Repeats -1, 0, 1 for seconds that are not negative, so this curve crosses zero while the
    // others follow the ride.
    reading.accelerationX = static_cast<std::int16_t>(second % 3 - 1);
    reading.vibration = static_cast<std::int16_t>(10 + reading.speed / 10);
    reading.pitch = static_cast<std::int16_t>(second % 5 == 0 ? 1 : 0);
    // The speed rounds to 0 at seconds 0 and 30 and nowhere else in the minute, so the door byte
    // is 1 just at the two ends of the ride.
    reading.doorByte = reading.speed == 0 ? 1 : 0;
    return reading;
}

// Holds the whole tool with faked surroundings and a clock that moves only when a test moves it. A
// test makes samples with Poll, opens the window with OpenWindow and then reads charts, panel or
// files. The window may be opened before or after polling, and the tests do both.
class CurvesWindowTest : public ::testing::Test {
protected:
    CurvesWindowTest() {
        // The function reads the member at the time of the call, so changing now is enough to move
        // the curves' time and no test has to sleep. It is set before the first sample, or that
        // sample would carry the time of another clock.
        tool.liveCurves.SetClock([this] { return now; });
        view.show();
        QApplication::processEvents();
    }

    // A sample a second, as polling makes them.
    void Poll(int seconds) {
        // A sample is stored at now, then now goes on a second. From kStart, Poll(20) stores
        // samples at 0 to 19 s.
        for (int i = 0; i < seconds; ++i) {
            // The reading goes straight into the signal, without the serial exchange. The second
            // is worked out from the clock, not from i, so after a gap the ride goes on at the
            // place that belongs to the new time.
            tool.liveStatus.ReadingShown.Emit(RideAt((now - kStart) / 1000));
            now += 1000;
        }
        // Takes back the last step, leaving now on the newest sample instead of a second after it.
        // A test that polls again must therefore move now first, or two samples get the same time.
        // Poll(0) would set the clock back a second.
        now -= 1000;
    }

    CurvesWindow& OpenWindow() {
        opener.Open();
        // The cast holds because opener was given MakeCurvesWindow as its factory.
        auto* window = static_cast<CurvesWindow*>(opener.Window());
        // The window must be laid out before a test measures plot areas or sends mouse events.
        // EXPECT is used since ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        // Set before a test can press an export or clear button, so that no real box opens and
        // waits for a user.
        window->SetDialogs(dialogs);
        return *window;
    }

    template <typename W> W* Named(const QWidget& parent, const QString& name) const {
        // Looks through children at any depth, hidden ones too, but not the parent itself. The
        // first match of the wanted class wins, and null comes back when there is none. Tests find
        // widgets by the name a screen reader would speak, so a lost name fails them as well.
        for (W* widget : parent.findChildren<W*>()) {
            if (widget->accessibleName() == name)
                return widget;
        }
        return nullptr;
    }

    // Works only once the window has been opened, since it is taken from opener and dereferenced.
    QPushButton* Button(const QString& text) const {
        return Named<QPushButton>(*opener.Window(), text);
    }

    const SampleStore& Samples() const { return tool.liveCurves.Samples(); }

    // Reads the axis that is drawn, not the window's own idea of the time shown, so a chart that
    // was not updated is noticed. It takes the first horizontal axis, which must be a date and
    // time axis.
    TimeRange AxisRange(const CurveChart& chart) const {
        const auto* axis =
            qobject_cast<QDateTimeAxis*>(chart.chart()->axes(Qt::Horizontal).constFirst());
        return {axis->min().toMSecsSinceEpoch(), axis->max().toMSecsSinceEpoch()};
    }

    FakeComm comm;
    RecordingDialogs messages;
    FixedPortList ports;
    // Holds on to the three fakes above it. Members are built in the order they are declared and
    // destroyed in reverse, so the fakes, the tool, the view and the opener must keep this order.
    ServiceTool tool{comm, messages, ports};
    FormView view{tool.form};
    CurvesOpener opener{view, tool.liveCurves, tool.form, MakeCurvesWindow};
    std::int64_t now = kStart;

    // The file and question boxes, answered by the test.
    QTemporaryDir folder;
    // The answer to the next file box. Empty stands for a cancelled one.
    QString savePath;
    bool confirmAnswer = true;
    QStringList questions;
    QStringList warnings;
    // The functions look up savePath and confirmAnswer when they are called, so a test can change
    // its answer between two clicks. Questions and warnings are kept in order, which lets a test
    // check that a box was not shown.
    CurvesWindow::Dialogs dialogs{
        [this](const QString&, const QString&, const QString&) { return savePath; },
        [this](const QString& question) {
            questions << question;
            return confirmAnswer;
        },
        [this](const QString& text) { warnings << text; }};
};

TEST_F(CurvesWindowTest, CtrlTOpensItOnceAndRaisesItAfter) {
    // A shortcut is taken only by an active window, so the key press would be lost without this
    // and the wait after it.
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QTest::keyClick(&view, Qt::Key_T, Qt::ControlModifier);
    auto* window = static_cast<CurvesWindow*>(opener.Window());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "实时曲线");
    EXPECT_EQ(window->accessibleName(), "实时曲线");

    window->close();
    EXPECT_FALSE(window->isVisible());
    // Triggered directly, so the second opening does not depend on which window has the keyboard
    // after the close. The pointer compared below shows that closing hid the window and did not
    // replace it.
    opener.Action()->trigger();
    EXPECT_EQ(opener.Window(), window) << "one window, opened again";
    EXPECT_TRUE(window->isVisible());
}

TEST_F(CurvesWindowTest, LiveStatusGroupOffersItInItsContextMenu) {
    auto* group = view.findChild<QGroupBox*>(QStringLiteral("GroupBox1"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), "实时状态");
    // With this policy Qt builds the context menu from the widget's own actions. Checking the list
    // of actions therefore checks the menu, without popping it up and blocking the test.
    EXPECT_EQ(group->contextMenuPolicy(), Qt::ActionsContextMenu);
    ASSERT_EQ(group->actions().size(), 1);
    QAction* item = group->actions().constFirst();
    EXPECT_EQ(item->text(), "实时曲线…");
    EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+T")));
    item->trigger();
    ASSERT_NE(opener.Window(), nullptr);
    EXPECT_TRUE(opener.Window()->isVisible());
}

TEST_F(CurvesWindowTest, MainWindowKeepsItsLayout) {
    EXPECT_EQ(view.menuWidget(), nullptr);
    ExpectDesignedLayout(*view.ClientArea());
    // Timers have no widget and the status bar lies outside the client area, so neither is counted
    // among the widgets expected there.
    const auto designed = std::count_if(
        MainFormDesign().begin(), MainFormDesign().end(), [](const ControlDesign& row) {
            return row.kind != ControlKind::Timer && row.kind != ControlKind::StatusBar;
        });
    int named = 0;
    const auto* client = view.findChild<QWidget*>(QStringLiteral("ClientArea"));
    ASSERT_NE(client, nullptr);
    for (const QWidget* widget : client->findChildren<QWidget*>()) {
        // Qt names some of its inner widgets with the prefix qt_, and other inner ones have no
        // name. Both are left out, so a widget added to the client area under a name of its own
        // makes the count too high.
        named += !widget->objectName().isEmpty() &&
                 !widget->objectName().startsWith(QStringLiteral("qt_"));
    }
    EXPECT_EQ(named, designed) << "no widget added to the window";
}

TEST_F(CurvesWindowTest, ClosesWithTheMainWindow) {
    CurvesWindow& window = OpenWindow();
    view.close();
    // The close may reach the second window through the event loop, so the test waits for up to
    // two seconds instead of looking once.
    EXPECT_TRUE(WaitUntil([&] { return !window.isVisible(); }, 2s));
    // Qt ends the program when the last window with this attribute closes. If the curves window
    // had it, leaving it open would keep the tool running without its main window.
    EXPECT_FALSE(window.testAttribute(Qt::WA_QuitOnClose)) << "the main window ends the tool";
}

TEST_F(CurvesWindowTest, EveryWidgetIsNamedForAssistiveTechnology) {
    CurvesWindow& window = OpenWindow();
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets << &window;
    int named = 0;
    for (QWidget* widget : widgets) {
        // What has to carry a name: anything that can take the focus, and charts and group boxes
        // even where they cannot, since a screen reader can still come upon them.
        const bool reachable = widget->focusPolicy() != Qt::NoFocus ||
                               widget->inherits("QChartView") || widget->inherits("QGroupBox");
        // Widgets hidden inside the window are passed over. The window itself is let through, as
        // it is not judged by its visibility to itself.
        if (!reachable || (!widget->isVisibleTo(&window) && widget != &window))
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
            << widget->metaObject()->className() << " " << widget->objectName().toStdString();
        ++named;
    }
    // A lower bound, so that the loop cannot pass by finding next to nothing to check.
    EXPECT_GE(named, 30) << "buttons, range, check box, three charts, panel values";
    for (const char* name : {"暂停", "继续", "范围", "导出CSV…", "全部数据", "导出图片…", "清除",
                             "位置", "运动", "震辐与角度", "最新数据", "高度：m", "当前楼层"}) {
        EXPECT_NE(Named<QWidget>(window, QString::fromUtf8(name)), nullptr) << name;
    }
}

TEST_F(CurvesWindowTest, FollowingShowsTheLastMinuteAndMovesOn) {
    // The samples are made before the window exists, so its first picture has to come from the
    // store. The newest lies at 119 s, and the axis runs from 59 s to 119 s.
    Poll(120);
    CurvesWindow& window = OpenWindow();
    EXPECT_TRUE(window.Time().Following());
    EXPECT_EQ(AxisRange(*window.Charts().front()), (TimeRange{now - 60'000, now}));
    EXPECT_EQ(AxisRange(*window.Charts().back()), AxisRange(*window.Charts().front()))
        << "one time axis for all";

    // Moves on to the next free second, as Poll starts at now. The axis then runs from 60 s to 120
    // s.
    now += 1000;
    Poll(1);
    EXPECT_EQ(AxisRange(*window.Charts().back()), (TimeRange{now - 60'000, now}));
}

TEST_F(CurvesWindowTest, PauseStopsFollowingUntilContinued) {
    Poll(90);
    CurvesWindow& window = OpenWindow();
    QPushButton* pause = Button(QStringLiteral("暂停"));
    QPushButton* resume = Button(QStringLiteral("继续"));
    ASSERT_NE(pause, nullptr);
    ASSERT_NE(resume, nullptr);
    EXPECT_TRUE(pause->isEnabled());
    EXPECT_FALSE(resume->isEnabled());

    QTest::mouseClick(pause, Qt::LeftButton);
    // The newest sample lies at 89 s, so the axis stands at 29 s to 89 s. It must keep these ends
    // while 30 more samples arrive up to 119 s, and resuming jumps to 59 s to 119 s at once.
    const TimeRange paused = AxisRange(*window.Charts().front());
    EXPECT_FALSE(window.Time().Following());
    EXPECT_FALSE(pause->isEnabled());
    EXPECT_TRUE(resume->isEnabled());
    now += 1000;
    Poll(30);
    EXPECT_EQ(AxisRange(*window.Charts().front()), paused);

    QTest::mouseClick(resume, Qt::LeftButton);
    EXPECT_TRUE(window.Time().Following());
    EXPECT_EQ(AxisRange(*window.Charts().front()), (TimeRange{now - 60'000, now}));
}

TEST_F(CurvesWindowTest, RangeChoiceSetsTheSpanFollowed) {
    Poll(7200);
    CurvesWindow& window = OpenWindow();
    auto* range = Named<QComboBox>(window, QStringLiteral("范围"));
    ASSERT_NE(range, nullptr);
    ASSERT_EQ(range->count(), 4);
    // The last choice runs from the first sample to the newest. 7200 samples a second apart have
    // 7199 steps between them, hence 7,199,000 ms and not two full hours.
    const std::pair<const char*, std::int64_t> choices[] = {
        {"1分钟", 60'000}, {"10分钟", 600'000}, {"1小时", 3'600'000}, {"全部", 7'199'000}};
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(range->itemText(index), QString::fromUtf8(choices[index].first));
        range->setCurrentIndex(index);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the
        // test sends it itself.
        emit range->activated(index);
        EXPECT_EQ(AxisRange(*window.Charts().front()),
                  (TimeRange{now - choices[index].second, now}));
    }
}

TEST_F(CurvesWindowTest, WheelZoomsAndDragPansAndBothStopFollowing) {
    Poll(300);
    CurvesWindow& window = OpenWindow();
    CurveChart& chart = *window.Charts()[1];
    const QRectF plot = chart.chart()->plotArea();
    // The plot area is given in the chart's scene, while mouse positions belong to the view's
    // viewport. The events below also go to the viewport, which is where a graphics view receives
    // them.
    const QPoint middle = chart.mapFromScene(plot.center());

    // 120 is one notch of a wheel. The span becomes 60,000 * 0.8 = 48,000 ms, and the time under
    // the pointer stays where it is: in the middle, 30 s before the newest sample.
    QWheelEvent wheel(middle, chart.viewport()->mapToGlobal(middle), {}, {0, 120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(chart.viewport(), &wheel);
    EXPECT_FALSE(window.Time().Following());
    const TimeRange zoomed = AxisRange(chart);
    EXPECT_EQ(zoomed.Length(), 48'000) << "a notch shows a fifth less";
    // The pointer sits on a whole pixel and not on the exact middle, so a small difference in time
    // is allowed.
    EXPECT_NEAR(static_cast<double>(zoomed.from + zoomed.to) / 2, now - 30'000, 200);

    // Goes back to following, with the span of a minute that the zoom had changed. The pan is then
    // checked from a known range.
    window.Resume();
    // A quarter of the width is a quarter of the minute, so the right end moves from now to now -
    // 15,000. Cutting the distance to whole pixels explains the tolerance below.
    const int quarter = static_cast<int>(plot.width() / 4);
    QTest::mousePress(chart.viewport(), Qt::LeftButton, {}, middle);
    QTest::mouseMove(chart.viewport(), middle + QPoint(quarter, 0));
    QTest::mouseRelease(chart.viewport(), Qt::LeftButton, {}, middle + QPoint(quarter, 0));
    EXPECT_FALSE(window.Time().Following());
    const TimeRange panned = AxisRange(chart);
    EXPECT_EQ(panned.Length(), 60'000);
    EXPECT_NEAR(static_cast<double>(panned.to), now - 15'000, 300) << "dragged right: earlier";
    // The drag was made on the second chart, and the first must follow it.
    EXPECT_EQ(AxisRange(*window.Charts()[0]), panned);
}

TEST_F(CurvesWindowTest, HoverShowsTheNearestSample) {
    // kStart is 08:00:00 UTC, 16:00:00 in China.
    const FixedTimeZone zone("CST-8");
    Poll(60);
    CurvesWindow& window = OpenWindow();
    CurveChart& chart = *window.Charts().front();
    const QRectF plot = chart.chart()->plotArea();
    // Half way: the sample 30 s before the newest.
    const QPoint at = chart.mapFromScene(plot.center());
    // Sent to the chart itself: where windows overlap, a pointer moved on the screen may land
    // on the one above.
    QMouseEvent move(QEvent::MouseMove, at, chart.viewport()->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chart.viewport(), &move);
    // The newest sample lies at 59 s, so the middle of the minute shown is 29 s. The assertion
    // after it checks this sum before the hover text is compared with it.
    const Sample& nearest = Samples()[Samples().Nearest(now - 30'000)];
    ASSERT_EQ(nearest.timeMs, kStart + 29'000);
    EXPECT_TRUE(chart.HoverText().contains(QStringLiteral("16:00:29")))
        << chart.HoverText().toStdString();
    EXPECT_TRUE(chart.HoverText().contains(
        QStringLiteral("高度 (m)：%1").arg(Value(nearest, Curve::Height))))
        << chart.HoverText().toStdString();
    EXPECT_TRUE(chart.HoverText().contains(
        QStringLiteral("当前楼层：%1").arg(nearest.reading.CurrentFloor())));
}

TEST_F(CurvesWindowTest, PanelShowsTheNewestSampleAsText) {
    // Set before the window opens, so that the first text it writes already has the comma.
    tool.form.DecimalSeparator = ',';
    CurvesWindow& window = OpenWindow();
    StatusReading reading;
    reading.height = 515;
    reading.speed = 150;
    reading.direction = 1;
    // As a signed byte 0xFE is 254 - 256 = -2, the floor expected in the panel. The height 515
    // shows as 51,5 and the speed 150 as 1,5.
    reading.currentFloorByte = 0xFE;
    reading.doorByte = 1;
    reading.stuck = true;
    tool.liveStatus.ReadingShown.Emit(reading);
    const std::pair<const char*, const char*> shown[] = {
        {"高度：m", "51,5"}, {"速度：m/s", "1,5"}, {"当前楼层", "-2"}, {"状态", "上行"},
        {"开关门", "开门"},  {"是否卡层", "是"},   {"触发极限", "否"},
    };
    for (const auto& [name, text] : shown) {
        auto* value = Named<QLineEdit>(window, QString::fromUtf8(name));
        ASSERT_NE(value, nullptr) << name;
        EXPECT_EQ(value->text(), QString::fromUtf8(text)) << name;
        EXPECT_TRUE(value->isReadOnly());
    }
}

TEST_F(CurvesWindowTest, AGapBreaksTheLines) {
    Poll(20);
    // The last sample lies at 19 s and the next at 29 s. The jump takes the place of the usual
    // one-second step, so the runs are 0 to 19 s and 29 to 48 s.
    now += 10'000;
    Poll(20);
    CurvesWindow& window = OpenWindow();
    const CurveChart& position = *window.Charts().front();
    EXPECT_EQ(position.LinesDrawn(Curve::Height), 2);
    EXPECT_EQ(position.LinesDrawn(Curve::Floor), 2);
    EXPECT_EQ(position.DotsDrawn(Curve::Height), 0);

    // One more sample at 58 s, ten seconds after the run before it. The axis now starts at -2 s,
    // so both earlier runs are still in view and the count of lines stays at 2.
    now += 10'000;
    Poll(1);
    EXPECT_EQ(position.LinesDrawn(Curve::Height), 2);
    EXPECT_EQ(position.DotsDrawn(Curve::Height), 1) << "a sample standing alone is a dot";
}

// On the screen: the height curve in its colour on either side of a gap, nothing in the gap.
TEST_F(CurvesWindowTest, TheLinesAreDrawnInTheirColourAndBreakAtAGap) {
    Poll(20);
    now += 10'000;
    Poll(20);
    CurvesWindow& window = OpenWindow();
    CurveChart& position = *window.Charts().front();
    // Renders the widget itself, so other windows on the screen cannot cover it. Turned into an
    // image because single pixels are read from it.
    const QImage drawn = position.grab().toImage();
    const QRectF plot = position.chart()->plotArea();
    const TimeRange shown = AxisRange(position);
    const QColor blue(0, 114, 178);
    // Pixels of the height's blue in the plot's column at a time.
    const auto blueAt = [&](std::int64_t timeMs) {
        // The newest sample is at 48 s, so the axis starts at -12 s. For 10 s this gives 22,000 /
        // 60,000, about 0.37 of the plot's width. One unit of the plot is taken as one pixel of
        // the image.
        const double at = static_cast<double>(timeMs - shown.from) / shown.Length();
        const int x = static_cast<int>(plot.left() + at * plot.width());
        int found = 0;
        for (int y = static_cast<int>(plot.top()); y < static_cast<int>(plot.bottom()); ++y) {
            const QColor pixel = drawn.pixelColor(x, y);
            // The three differences are added and compared with 60, so the softened edges of a
            // line still count. Pure white is 473 away from this blue.
            found += std::abs(pixel.red() - blue.red()) + std::abs(pixel.green() - blue.green()) +
                                 std::abs(pixel.blue() - blue.blue()) <
                             60
                         ? 1
                         : 0;
        }
        return found;
    };
    EXPECT_GT(blueAt(kStart + 10'000), 0) << "the first run";
    // 24.5 s lies well inside the gap between 19 s and 29 s, so neither line end can reach into
    // this column.
    EXPECT_EQ(blueAt(kStart + 24'500), 0) << "the gap";
    EXPECT_GT(blueAt(kStart + 40'000), 0) << "the second run";
}

TEST_F(CurvesWindowTest, AWeekIsDrawnReduced) {
    Poll(7 * 24 * 3600);
    CurvesWindow& window = OpenWindow();
    window.ChooseSpan(TimeWindow::Span::All);
    for (CurveChart* chart : window.Charts()) {
        for (const CurveChart::CurveStyle& curve : chart->Curves()) {
            // The lower bound matters as well: a reduction that left a curve with no line would
            // pass the upper one. For a plot 800 pixels wide the upper bound is 4 * 400 + 2 = 1602
            // points, against 604,800 samples.
            EXPECT_GE(chart->PointsDrawn(curve.curve), 2);
            EXPECT_LE(chart->PointsDrawn(curve.curve), 4 * (chart->PlotWidth() / 2) + 2)
                << "four a column of two pixels, and one on either side";
        }
    }
    EXPECT_EQ(AxisRange(*window.Charts().front()).Length(), 7LL * 24 * 3600 * 1000 - 1000);
}

TEST_F(CurvesWindowTest, ExportsTheRangeShownOrEverySampleAsCsv) {
    // kStart is 08:00:00 UTC, 16:00:00 in China.
    const FixedTimeZone zone("CST-8");
    Poll(300);
    CurvesWindow& window = OpenWindow();
    savePath = folder.filePath(QStringLiteral("ride.csv"));
    // Exports again and reads the whole file back, so its second use also shows that an existing
    // file is replaced. The last line ends in a line break too, and the empty part after it is
    // skipped.
    const auto exported = [&] {
        EXPECT_TRUE(window.ExportCsv());
        QFile file(savePath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    };
    QStringList lines = exported();
    // The newest sample is at 299 s and the axis starts at 239 s. Both ends belong to the range,
    // which makes 61 samples and the header.
    ASSERT_EQ(lines.size(), 1 + 61) << "the last minute, both ends included";
    EXPECT_EQ(lines[0], "time,floor,physical_floor,direction,door,height_m,speed_m_s,pitch,roll,"
                        "vibration,acc_x,acc_y,acc_z,acc_max_10min,acc_min_10min,"
                        "calibrated_base,calibrated_floor,stuck,limit");
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2027-01-15T16:03:59.000+08:00,")));
    EXPECT_TRUE(lines.back().startsWith(QStringLiteral("2027-01-15T16:04:59.000+08:00,")));

    Named<QCheckBox>(window, QStringLiteral("全部数据"))->setChecked(true);
    lines = exported();
    ASSERT_EQ(lines.size(), 1 + 300);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2027-01-15T16:00:00.000+08:00,")));

    // An empty path must write nothing and warn of nothing. The single warning counted below
    // belongs to the folder that does not exist.
    savePath.clear();
    EXPECT_FALSE(window.ExportCsv()) << "cancelled";
    savePath = folder.filePath(QStringLiteral("no/such/folder/ride.csv"));
    EXPECT_FALSE(window.ExportCsv());
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("导出失败：")));
}

// Where the user's numbers have a decimal comma, the window shows commas and the file still
// has points: every field of a known reading, in local time.
TEST_F(CurvesWindowTest, ExportsCsvWithDecimalPointsInACommaLocale) {
    const CommaLocale comma;
    const FixedTimeZone zone("CST-8");
    // A QLocale built without arguments copies the current default, which is put back after the
    // export so that later tests do not inherit the German one.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    tool.form.DecimalSeparator = ',';
    const StatusReading reading = ExampleReading();
    // The odd 123 ms show that the file keeps milliseconds.
    now = kStart + 123;
    tool.liveStatus.ReadingShown.Emit(reading);
    CurvesWindow& window = OpenWindow();
    EXPECT_EQ(Named<QLineEdit>(window, QStringLiteral("高度：m"))->text(), "51,5");

    savePath = folder.filePath(QStringLiteral("ride.csv"));
    Named<QCheckBox>(window, QStringLiteral("全部数据"))->setChecked(true);
    ASSERT_TRUE(window.ExportCsv());
    QLocale::setDefault(previous);
    QFile file(savePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Compared byte for byte, so a byte order mark, a different line break or a decimal comma
    // would fail it. A comma inside a number would also split its field in two.
    EXPECT_EQ(file.readAll().toStdString(),
              "time,floor,physical_floor,direction,door,height_m,speed_m_s,pitch,roll,vibration,"
              "acc_x,acc_y,acc_z,acc_max_10min,acc_min_10min,calibrated_base,calibrated_floor,"
              "stuck,limit\r\n"
              "2027-01-15T16:00:00.123+08:00,-2,3,1,1,51.5,1.5,-5,7,1.234,-1,0.5,9.8,11.2,8.5,"
              "1,1,1,0\r\n");
}

TEST_F(CurvesWindowTest, ExportsTheChartsAsPng) {
    Poll(120);
    CurvesWindow& window = OpenWindow();
    savePath = folder.filePath(QStringLiteral("ride.png"));
    ASSERT_TRUE(window.ExportImage());
    // The format is named, so the picture is read as a PNG and not by whatever its content
    // suggests.
    const QImage picture(savePath, "PNG");
    ASSERT_FALSE(picture.isNull());
    // The three charts, as wide as they are on the screen, one above the other.
    int height = 0;
    for (const CurveChart* chart : window.Charts()) {
        EXPECT_EQ(picture.width(), chart->width());
        height += chart->height();
    }
    EXPECT_EQ(picture.height(), height);
}

TEST_F(CurvesWindowTest, ClearForgetsTheSamplesOnlyWhenConfirmed) {
    Poll(30);
    CurvesWindow& window = OpenWindow();
    // The first click is refused and must leave the 30 samples alone. The second is accepted and
    // must empty the store, the charts and the panel.
    confirmAnswer = false;
    QTest::mouseClick(Button(QStringLiteral("清除")), Qt::LeftButton);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], "清除全部 30 条数据？");
    EXPECT_EQ(Samples().Size(), 30u);

    confirmAnswer = true;
    QTest::mouseClick(Button(QStringLiteral("清除")), Qt::LeftButton);
    EXPECT_TRUE(Samples().Empty());
    EXPECT_EQ(window.Charts().front()->LinesDrawn(Curve::Height), 0);
    EXPECT_TRUE(Named<QLineEdit>(window, QStringLiteral("高度：m"))->text().isEmpty());
}

} // namespace
} // namespace veltrano::testing

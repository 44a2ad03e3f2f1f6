// The traffic log on the screen: what people do with a log (read it as it grows, scroll back,
// select and copy lines, clear it) and what assistive technology reads of it.
#include "qt/LogView.h"
#include "features/ServiceTool.h"
#include "qt/FormView.h"
#include "qt/QtText.h"
#include "support/Fakes.h"
#include "support/FixedTimeZone.h"
#include "support/StatusReplies.h"
#include "support/qt/ContextMenu.h"
#include "support/qt/EventWait.h"
#include "support/qt/ModalWatcher.h"
#include "support/qt/QtPrinters.h"
#include "support/qt/ShortLatinFont.h"
#include "support/qt/ViewFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace veltrano::testing {
namespace {

using namespace std::chrono_literals;

const TMybuf kRequest = Bytes(kStatusRequest);
const TMybuf kStatusReply = Bytes(kExampleStatus);
// 2026-12-16 12:31:07.123 UTC, 20:31:07.123 in China.
constexpr std::int64_t kDecemberMoment = 1'797'424'267'123;

// What the screen shows of `widget` now: the window's pixels as the paints so far left them, not
// a fresh rendering of the widget.
QImage OnScreen(const QWidget* widget) {
    const QWidget* window = widget->window();
    const QPoint at = widget->mapTo(window, QPoint());
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool IsInk(QRgb pixel) {
    return qGray(pixel) < 128;
}

// Pixels of text in `area`: far darker than the white the log is drawn on.
int InkIn(const QImage& image, const QRect& area) {
    int ink = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ink += IsInk(image.pixel(x, y)) ? 1 : 0;
    return ink;
}

// How many rows of pixels in `area` hold ink: the height of the text drawn there.
int InkRows(const QImage& image, const QRect& area) {
    int rows = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (IsInk(image.pixel(x, y))) {
                ++rows;
                break;
            }
    return rows;
}

// The same for `text` drawn alone in `font`, with room all round.
int InkRowsAlone(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 8, 4 * metrics.height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(4, 2 * metrics.height()), text);
    painter.end();
    return InkRows(image, image.rect());
}

class LogViewTest : public ViewFixture {
protected:
    LogViewTest() { log = view.findChild<LogView*>(QStringLiteral("Memo_MSG")); }

    QStringList ShownRows() const {
        QStringList rows;
        for (int row = 0; row < log->model()->rowCount(); ++row)
            rows << log->model()->index(row, 0).data().toString();
        return rows;
    }

    void Poll(int times) {
        for (int i = 0; i < times; ++i) {
            form.MSG_LST(kRequest);
            form.MSG_RC_LST(kStatusReply);
        }
        QApplication::processEvents();
    }

    QScrollBar* Scroll() const { return log->verticalScrollBar(); }
    QPoint Inside() const { return log->viewport()->rect().center(); }

    // The rows drawn in the viewport, also the one cut off at its bottom.
    std::vector<int> RowsInView() const {
        std::vector<int> rows;
        for (int y = 0; y < log->viewport()->height(); ++y) {
            const QModelIndex index = log->indexAt({5, y});
            if (index.isValid() && (rows.empty() || rows.back() != index.row()))
                rows.push_back(index.row());
        }
        return rows;
    }

    // Where a line's prefix ("串口发送：") is drawn on its first row.
    QRect PrefixArea(int row) const {
        const QRect shown = log->visualRect(log->model()->index(row, 0));
        return {shown.left(), shown.top(),
                log->fontMetrics().horizontalAdvance(ToQString(kSentPrefix)), shown.height()};
    }

    // Each first row in view holds its prefix's ink.
    void ExpectEveryPrefixIn(const QImage& image) const {
        int firstRows = 0;
        for (const int row : RowsInView()) {
            if (log->model()->index(row, 0).data(LogModel::ContinuationRole).toBool())
                continue;
            ++firstRows;
            EXPECT_GT(InkIn(image, PrefixArea(row)), 20)
                << "row " << row << ": "
                << log->model()->index(row, 0).data().toString().toStdString();
        }
        EXPECT_GT(firstRows, 0);
    }

    // Lets the window draw what changed, as it does between two frames on the line.
    static void LetItDraw() {
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // The line `line` of the log.
    QString Line(std::size_t line) const { return ToQString(form.Memo_MSG.Line(line)); }
    QString TimedLine(std::size_t line) const {
        return ToQString(form.Memo_MSG.Log().TimedText(line));
    }

    LogView* log = nullptr;
};

TEST_F(LogViewTest, ShowsEachLineAndWrapsALongOneUnderItsBytes) {
    ASSERT_NE(log, nullptr);
    form.MSG_LST(kRequest);
    form.MSG_RC_LST(kStatusReply);

    const QStringList rows = ShownRows();
    ASSERT_GE(rows.size(), 3) << "the 61-byte reply does not fit 905 pixels";
    EXPECT_EQ(rows[0], QStringLiteral("串口发送：01 03 00 03 00 1C B4 03 "));
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("串口接收：01 03 38 ")));
    // The rows of the reply, joined, are its line.
    EXPECT_EQ(rows.mid(1).join(QString()), ToQString(form.Memo_MSG.Line(1)));
    EXPECT_FALSE(log->model()->index(1, 0).data(LogModel::ContinuationRole).toBool());
    EXPECT_TRUE(log->model()->index(2, 0).data(LogModel::ContinuationRole).toBool());

    // Narrower, the same lines take more rows.
    const int wide = log->model()->rowCount();
    log->resize(300, log->height());
    QApplication::processEvents();
    EXPECT_GT(log->model()->rowCount(), wide);
    EXPECT_EQ(ShownRows().mid(1).join(QString()), ToQString(form.Memo_MSG.Line(1)));
}

// The lines come as the sensor answers, the window drawing between them: first while they all
// fit, then while each new line scrolls the log up. The screen holds every line's prefix, and
// the whole log as it draws itself afresh.
TEST_F(LogViewTest, EveryLineIsDrawnAsItArrives) {
    for (int poll = 0; poll < 12; ++poll) {
        form.MSG_LST(kRequest);
        LetItDraw();
        form.MSG_RC_LST(kStatusReply);
        LetItDraw();
        if (poll == 0) {
            SCOPED_TRACE("while the lines fit");
            ASSERT_EQ(Scroll()->maximum(), 0);
            ExpectEveryPrefixIn(OnScreen(log->viewport()));
        }
    }
    ASSERT_GT(Scroll()->maximum(), 0);
    ASSERT_NE(log->viewport()->height() % log->visualRect(log->model()->index(0, 0)).height(), 0)
        << "a viewport of whole rows would not show the fault of a cut one";
    const auto expectDrawnWhole = [this] {
        const QImage shown = OnScreen(log->viewport());
        ExpectEveryPrefixIn(shown);
        EXPECT_TRUE(shown ==
                    log->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32))
            << "the screen shows what the log draws";
    };
    expectDrawnWhole();

    // Reading it again from the top, a row at a time.
    Scroll()->setValue(0);
    LetItDraw();
    for (int row = 1; row <= 6; ++row) {
        Scroll()->setValue(row);
        LetItDraw();
    }
    SCOPED_TRACE("scrolled down by hand");
    expectDrawnWhole();
}

// Every line whole in whatever font its Chinese falls back to: in a font of short lines without
// Chinese, whose own metrics promise less height than the fallback font takes, and in a larger
// font given to the log once it is shown. Each prefix is as tall on its row as drawn alone.
TEST_F(LogViewTest, EachPrefixIsDrawnWholeInTheFontItFallsBackTo) {
    const QString shortLines = ShortLatinFontFamily();
    if (shortLines.isEmpty())
        GTEST_SKIP() << "no DejaVu Sans to make a font of short lines from";
    Poll(3);
    for (const QString& family : {shortLines, QStringLiteral("Sans Serif")}) {
        SCOPED_TRACE(family.toStdString());
        QFont font(family);
        font.setPixelSize(32);
        log->setFont(font);
        Scroll()->setValue(0);
        LetItDraw();
        ASSERT_EQ(QFontInfo(log->font()).family(),
                  family == shortLines ? shortLines : QFontInfo(font).family());
        EXPECT_FALSE(QFontDatabase::writingSystems(QFontInfo(log->font()).family())
                         .contains(QFontDatabase::SimplifiedChinese))
            << "the prefix falls back to another font";

        const QImage drawn = log->viewport()->grab().toImage();
        for (const std::string_view prefix : {kSentPrefix, kReceivedPrefix}) {
            const int alone = InkRowsAlone(ToQString(prefix), log->font());
            int checked = 0;
            for (const int row : RowsInView()) {
                const QModelIndex index = log->model()->index(row, 0);
                if (!index.data().toString().startsWith(ToQString(prefix)))
                    continue;
                const QRect area = PrefixArea(row);
                if (!log->viewport()->rect().contains(area))
                    continue;
                EXPECT_EQ(InkRows(drawn, area), alone) << "row " << row;
                ++checked;
            }
            EXPECT_GT(checked, 0);
        }
    }
}

TEST_F(LogViewTest, SelectedLinesAreCopiedWholeAndOnce) {
    form.MSG_LST(kRequest);
    form.MSG_RC_LST(kStatusReply);
    form.MSG_LST(Bytes("01 03 00 FF 00 01 B4 3A"));
    const int lastRow = log->model()->rowCount() - 1;

    // A row of the wrapped reply and the last line.
    log->selectionModel()->select(log->model()->index(2, 0), QItemSelectionModel::Select);
    log->selectionModel()->select(log->model()->index(lastRow, 0), QItemSelectionModel::Select);
    QApplication::clipboard()->clear();
    QTest::keyClick(log, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              ToQString(form.Memo_MSG.Line(1) + "\n" + form.Memo_MSG.Line(2)));

    QTest::keyClick(log, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(log->SelectedText(), ToQString(form.Memo_MSG.Line(0) + "\n" + form.Memo_MSG.Line(1) +
                                             "\n" + form.Memo_MSG.Line(2)));
}

TEST_F(LogViewTest, TheContextMenuOffersItsItemsUnderTheirNames) {
    const std::vector<MenuItem> items = UseContextMenu(log->viewport(), Inside());
    QStringList offered;
    for (const MenuItem& item : items) {
        offered << item.text;
        EXPECT_EQ(item.accessibleName, item.text);
    }
    ASSERT_EQ(offered, (QStringList{QStringLiteral("复制"), QStringLiteral("全选"), QString(),
                                    QStringLiteral("显示时间"), QStringLiteral("保存日志…")}));
    EXPECT_FALSE(items[0].enabled) << "nothing selected to copy";
    EXPECT_FALSE(items[1].enabled) << "nothing to select";
    EXPECT_TRUE(items[3].checkable);
    EXPECT_FALSE(items[3].checked) << "the times are not shown at start";

    Poll(2);
    UseContextMenu(log->viewport(), Inside(), QStringLiteral("全选"));
    EXPECT_EQ(log->SelectedText().split(QLatin1Char('\n')).size(), 4);
    const auto copy =
        ItemCaptioned(UseContextMenu(log->viewport(), Inside()), QStringLiteral("复制"));
    EXPECT_TRUE(copy && copy->enabled);
}

TEST_F(LogViewTest, TheTimesAreShownOnRequestAndCopiedWhileShown) {
    // Local times in China: 12:00 there is 04:00 UTC.
    const FixedTimeZone zone("CST-8");
    std::int64_t now = kDecemberMoment - (8 * 3600 + 31 * 60 + 7) * 1000LL - 123;
    form.Memo_MSG.SetClock([&now] { return now; });
    form.MSG_LST(kRequest);
    now += 1'234;
    form.MSG_RC_LST(kStatusReply);
    const QString request = ToQString(form.Memo_MSG.Line(0));
    const QString reply = ToQString(form.Memo_MSG.Line(1));

    log->selectAll();
    EXPECT_EQ(log->SelectedText(), request + "\n" + reply) << "the designed look at start";
    EXPECT_EQ(ShownRows()[0], request);

    UseContextMenu(log->viewport(), Inside(), QStringLiteral("显示时间"));
    EXPECT_TRUE(log->TimesShown());
    const auto times =
        ItemCaptioned(UseContextMenu(log->viewport(), Inside()), QStringLiteral("显示时间"));
    EXPECT_TRUE(times && times->checked);
    EXPECT_EQ(ShownRows()[0], "2026-12-16 12:00:00.000  " + request);
    const QStringList rows = ShownRows();
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("2026-12-16 12:00:01.234  串口接收：01 03 38 ")));
    EXPECT_EQ(rows.mid(1).join(QString()), "2026-12-16 12:00:01.234  " + reply);
    log->selectAll();
    QApplication::clipboard()->clear();
    QTest::keyClick(log, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              "2026-12-16 12:00:00.000  " + request + "\n2026-12-16 12:00:01.234  " + reply);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(log);
    EXPECT_EQ(accessible->tableInterface()->cellAt(0, 0)->text(QAccessible::Name),
              "2026-12-16 12:00:00.000  " + request);

    UseContextMenu(log->viewport(), Inside(), QStringLiteral("显示时间"));
    EXPECT_FALSE(log->TimesShown());
    log->selectAll();
    EXPECT_EQ(log->SelectedText(), request + "\n" + reply);
    EXPECT_EQ(ShownRows()[0], request);
}

// Turning the times on or off lays the rows out anew at another width. The lines selected stay
// selected, drawn so and copied, and the line at the top of the view stays there.
TEST_F(LogViewTest, ShowingTheTimesKeepsTheSelectionAndTheLineAtTheTop) {
    const FixedTimeZone zone("CST-8");
    std::int64_t now = kDecemberMoment;
    form.Memo_MSG.SetClock([&now] { return now += 500; });
    // Narrow enough for the times to push the replies onto more rows.
    log->resize(600, log->height());
    Poll(30);
    const int rowsWithoutTimes = log->model()->rowCount();
    const auto& lines = *static_cast<const LogModel*>(log->model());
    const auto lineAtTop = [&] { return lines.LineOfRow(log->indexAt({5, 2}).row()); };

    // Reading further up: line 20, a request, at the top, and the reply after it selected too.
    Scroll()->setValue(lines.FirstRowOfLine(20));
    QTest::mouseClick(log->viewport(), Qt::LeftButton, {}, {5, 2});
    QTest::keyClick(log, Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_EQ(lineAtTop(), 20u);

    for (const bool timesShown : {true, false}) {
        SCOPED_TRACE(timesShown ? "times shown" : "times hidden");
        UseContextMenu(log->viewport(), Inside(), QStringLiteral("显示时间"));
        ASSERT_EQ(log->TimesShown(), timesShown);
        ASSERT_EQ(log->model()->rowCount() > rowsWithoutTimes, timesShown);
        EXPECT_EQ(lineAtTop(), 20u);
        EXPECT_EQ(log->indexAt({5, 2}).data().toString(), timesShown ? TimedLine(20) : Line(20));

        // The selection is drawn where the two lines are.
        const QImage drawn = log->viewport()->grab().toImage();
        const QColor highlight = log->palette().color(QPalette::Inactive, QPalette::Highlight);
        for (const std::size_t line : {19, 20, 21, 22}) {
            const QRect row = log->visualRect(log->model()->index(lines.FirstRowOfLine(line), 0));
            if (!drawn.rect().contains(row.center()))
                continue;
            int marked = 0;
            for (int x = 0; x < drawn.width(); x += 4) {
                const QColor pixel = drawn.pixel(x, row.center().y());
                // The style shades the selection a little.
                marked += std::abs(pixel.red() - highlight.red()) +
                                      std::abs(pixel.green() - highlight.green()) +
                                      std::abs(pixel.blue() - highlight.blue()) <
                                  60
                              ? 1
                              : 0;
            }
            EXPECT_EQ(marked > 0, line == 20 || line == 21) << "line " << line;
        }

        QApplication::clipboard()->clear();
        UseContextMenu(log->viewport(), Inside(), QStringLiteral("复制"));
        EXPECT_EQ(QApplication::clipboard()->text(),
                  timesShown ? TimedLine(20) + "\n" + TimedLine(21) : Line(20) + "\n" + Line(21));
    }
}

// Each line with the time it was written, in local time, whenever the log is saved.
TEST_F(LogViewTest, SavingTheLogWritesEveryLineWithItsTime) {
    const FixedTimeZone zone("CST-8");
    std::int64_t now = kDecemberMoment;
    form.Memo_MSG.SetClock([&now] { return now; });
    form.MSG_LST(Bytes("01 03 00 FF 00 01 B4 3A"));
    now += 1'877;
    form.MSG_RC_LST(Bytes("01 03 02 01 02 39 C5"));
    now += 3'600'000;
    UseContextMenu(log->viewport(), Inside(), QStringLiteral("保存日志…"));
    ASSERT_TRUE(dialogs.savedFile.has_value());
    EXPECT_EQ(*dialogs.savedFile, "2026-12-16 20:31:07.123  串口发送：01 03 00 FF 00 01 B4 3A \n"
                                  "2026-12-16 20:31:09.000  串口接收：01 03 02 01 02 39 C5 \n");
    EXPECT_EQ(form.Memo_MSG.LineCount(), 2u);
}

TEST_F(LogViewTest, AScrollBarAppearsOnceTheLinesNoLongerFit) {
    Poll(1);
    EXPECT_FALSE(Scroll()->isVisible()) << "the designed look while the lines fit";
    const int shown = log->viewport()->height();
    Poll(40);
    EXPECT_TRUE(Scroll()->isVisible());
    EXPECT_EQ(Scroll()->value(), Scroll()->maximum());
    EXPECT_EQ(Scroll()->maximum() + Scroll()->pageStep(), log->model()->rowCount());
    EXPECT_EQ(log->viewport()->height(), shown);

    // Dragging the bar to the top shows the first line.
    Scroll()->setValue(0);
    EXPECT_EQ(log->indexAt({5, 2}).row(), 0);
    EXPECT_EQ(log->indexAt({5, 2}).data().toString(), ToQString(form.Memo_MSG.Line(0)));

    QTest::mouseDClick(log->viewport(), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([this] { return !Scroll()->isVisible(); }, 2s));
}

TEST_F(LogViewTest, KeysMoveAndExtendTheSelectionOverLinesOffTheScreen) {
    Poll(40);
    log->setFocus();
    QTest::keyClick(log, Qt::Key_Home);
    EXPECT_EQ(Scroll()->value(), 0);
    EXPECT_EQ(log->SelectedText(), ToQString(form.Memo_MSG.Line(0)));
    QTest::keyClick(log, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(Scroll()->value(), Scroll()->maximum());
    EXPECT_EQ(log->SelectedText().split(QLatin1Char('\n')).size(), 80);
    QTest::keyClick(log, Qt::Key_Up);
    EXPECT_EQ(log->SelectedText().split(QLatin1Char('\n')).size(), 1);
}

TEST_F(LogViewTest, ADoubleClickClearsTheLogButNotTheCounters) {
    Poll(3);
    form.State().ReadCount = 3;
    QTest::mouseDClick(log->viewport(), Qt::LeftButton);
    EXPECT_EQ(form.Memo_MSG.LineCount(), 0u);
    EXPECT_EQ(log->model()->rowCount(), 0);
    EXPECT_EQ(form.State().ReadCount, 3);
    Poll(1);
    EXPECT_EQ(form.Memo_MSG.LineCount(), 2u);
}

TEST_F(LogViewTest, TheNewestLineStaysInViewOnlyWhileTheUserIsAtTheBottom) {
    Poll(40);
    ASSERT_GT(Scroll()->maximum(), 0);
    EXPECT_EQ(Scroll()->value(), Scroll()->maximum()) << "following the newest line";
    Poll(1);
    EXPECT_EQ(Scroll()->value(), Scroll()->maximum());

    // Reading further up: new lines do not move the view.
    const QPoint inside = log->viewport()->rect().center();
    QWheelEvent up(inside, log->viewport()->mapToGlobal(inside), {}, QPoint(0, 360), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(log->viewport(), &up);
    const int reading = Scroll()->value();
    ASSERT_LT(reading, Scroll()->maximum());
    Poll(5);
    EXPECT_EQ(Scroll()->value(), reading);

    // Back at the bottom, it follows again.
    QWheelEvent down(inside, log->viewport()->mapToGlobal(inside), {}, QPoint(0, -3600),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    for (int turn = 0; turn < 20 && Scroll()->value() < Scroll()->maximum(); ++turn)
        QApplication::sendEvent(log->viewport(), &down);
    ASSERT_EQ(Scroll()->value(), Scroll()->maximum());
    Poll(1);
    EXPECT_EQ(Scroll()->value(), Scroll()->maximum());
}

TEST_F(LogViewTest, AssistiveTechnologyReadsEachLineWhole) {
    form.MSG_LST(kRequest);
    form.MSG_RC_LST(kStatusReply);
    QAccessibleInterface* log = QAccessible::queryAccessibleInterface(this->log);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->text(QAccessible::Name), QStringLiteral("通信数据展示"));
    QAccessibleTableInterface* rows = log->tableInterface();
    ASSERT_NE(rows, nullptr);
    ASSERT_GE(rows->rowCount(), 3);
    EXPECT_EQ(rows->cellAt(0, 0)->text(QAccessible::Name), ToQString(form.Memo_MSG.Line(0)));
    EXPECT_EQ(rows->cellAt(1, 0)->text(QAccessible::Name), ToQString(form.Memo_MSG.Line(1)));
}

} // namespace
} // namespace veltrano::testing

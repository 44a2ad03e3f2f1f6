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
#include "support/qt/ViewFixture.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <ctime>

namespace veltrano::testing {
namespace {

using namespace std::chrono_literals;

const TMybuf kRequest = Bytes(kStatusRequest);
const TMybuf kStatusReply = Bytes(kExampleStatus);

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
    EXPECT_EQ(offered, (QStringList{QStringLiteral("复制"), QStringLiteral("全选"), QString(),
                                    QStringLiteral("显示时间"), QStringLiteral("保存日志…")}));
    EXPECT_FALSE(items[0].enabled) << "nothing selected to copy";
    EXPECT_FALSE(items[1].enabled) << "nothing to select";
    EXPECT_TRUE(items[3].checkable);
    EXPECT_FALSE(items[3].checked) << "the times are not shown at start";

    Poll(2);
    UseContextMenu(log->viewport(), Inside(), QStringLiteral("全选"));
    EXPECT_EQ(log->SelectedText().split(QLatin1Char('\n')).size(), 4);
    EXPECT_TRUE(UseContextMenu(log->viewport(), Inside())[0].enabled);
}

TEST_F(LogViewTest, TheTimesAreShownOnRequestAndCopiedWhileShown) {
    const std::int64_t noon = LocalMilliseconds(2026, 12, 16, 12, 0, 0);
    std::int64_t now = noon;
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
    EXPECT_TRUE(UseContextMenu(log->viewport(), Inside())[3].checked);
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

TEST_F(LogViewTest, SavingTheLogWritesEveryLineWithItsTime) {
    const std::int64_t evening = LocalMilliseconds(2026, 12, 16, 20, 31, 7) + 123;
    form.Memo_MSG.SetClock([evening] { return evening; });
    form.MSG_LST(Bytes("01 03 00 FF 00 01 B4 3A"));
    form.MSG_RC_LST(Bytes("01 03 02 01 02 39 C5"));
    UseContextMenu(log->viewport(), Inside(), QStringLiteral("保存日志…"));
    ASSERT_TRUE(dialogs.savedFile.has_value());
    EXPECT_EQ(*dialogs.savedFile, "2026-12-16 20:31:07.123  串口发送：01 03 00 FF 00 01 B4 3A \n"
                                  "2026-12-16 20:31:07.123  串口接收：01 03 02 01 02 39 C5 \n");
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

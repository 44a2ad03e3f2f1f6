// The traffic log on the screen: what people do with a log (read it as it grows, scroll back,
// select and copy lines, clear it) and what assistive technology reads of it.
#include "qt/LogView.h"
#include "features/ServiceTool.h"
#include "qt/FormView.h"
#include "qt/QtText.h"
#include "support/Fakes.h"
#include "support/qt/EventWait.h"
#include "support/qt/ModalWatcher.h"
#include "support/qt/QtPrinters.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace veltrano::testing {
namespace {

using namespace std::chrono_literals;

const TMybuf kRequest = Bytes("01 03 00 03 00 1C B4 03");
const TMybuf kStatusReply = Bytes(
    "01 03 38 00 01 00 FE 00 03 00 00 00 01 01 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "00 00 00 FF FB 00 07 04 D2 00 96 02 03 00 01 FF F6 00 05 00 62 00 00 00 70 00 55 00 01 3D "
    "77");

class LogViewTest : public ::testing::Test {
protected:
    LogViewTest() {
        view.show();
        QApplication::processEvents();
        log = view.findChild<LogView*>(QStringLiteral("Memo_MSG"));
    }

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

    FakeComm comm;
    RecordingDialogs dialogs;
    FixedPortList ports;
    ServiceTool tool{comm, dialogs, ports};
    TForm1& form = tool.form;
    FormView view{form};
    LogView* log = nullptr;
};

TEST_F(LogViewTest, ShowsEachLineAndWrapsALongOneUnderItsBytes) {
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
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

TEST_F(LogViewTest, TheContextMenuCopiesAndSelectsAll) {
    Poll(2);
    QStringList offered;
    const QPoint inside = log->viewport()->rect().center();
    WithModalShown(
        [&] {
            QContextMenuEvent request(QContextMenuEvent::Mouse, inside,
                                      log->viewport()->mapToGlobal(inside));
            QApplication::sendEvent(log->viewport(), &request);
        },
        [&](QWidget& shown) {
            auto* menu = qobject_cast<QMenu*>(&shown);
            if (menu == nullptr)
                return;
            for (QAction* action : menu->actions()) {
                offered << action->text();
                if (action->text() == QStringLiteral("全选"))
                    action->trigger();
            }
        });
    EXPECT_EQ(offered, (QStringList{QStringLiteral("复制"), QStringLiteral("全选")}));
    EXPECT_EQ(log->SelectedText().split(QLatin1Char('\n')).size(), 4);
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

// The progress of long work at the right of the status bar, and Esc.
#include "qt/Translation.h"
#include "support/qt/QtPrinters.h"
#include "support/qt/ViewFixture.h"

#include <QProgressBar>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

namespace veltrano::testing {
namespace {

// Gives each test an activated window and a pointer to its progress bar, so the tests can drive
// the work and read the bar directly.
class ProgressViewTest : public ViewFixture {
protected:
    ProgressViewTest() {
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
        // The bar is found by its object name; findChild gives null when no child has it, which is
        // why the scan test asserts the pointer first.
        bar = view.statusBar()->findChild<QProgressBar*>(QStringLiteral("WorkProgress"));
    }

    // Clicks go through the form's RunEvent, the same way the timer tick is delivered below.
    void Click(Button& button) {
        form.RunEvent([&] { button.Click(); });
    }

    QProgressBar* bar = nullptr;
};

TEST_F(ProgressViewTest, AScanShowsItsRatesAndEscCancelsIt) {
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible()) << "nothing runs";
    Click(tool.baudScan.Button12);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 8);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->accessibleName(), "进度");
    EXPECT_EQ(bar->toolTip(), "按Esc取消波特率查询");
    // At the right of the status bar, after its three panels.
    const QRect place = bar->geometry();
    EXPECT_GT(place.left(),
              view.findChild<QWidget*>(QStringLiteral("StatusBar1.Panel2"))->geometry().right());
    // The bar may end up to about 30 pixels short of the status bar's right edge.
    EXPECT_GE(place.right(), view.statusBar()->width() - 30);
    // The tick is raised by hand, so no real time passes: one tick takes the value from 0 to 1 of
    // 8.
    form.RunEvent([&] { tool.baudScan.Timer_baut.Tick(); });
    EXPECT_EQ(bar->value(), 1);
    // What is drawn is a bar of one step in eight.
    QProgressBar reference;
    // Range, value, font and size all match the real bar, so the two images can differ only in how
    // the bar is drawn.
    reference.setRange(0, 8);
    reference.setValue(1);
    reference.setFont(bar->font());
    reference.resize(bar->size());
    EXPECT_EQ(bar->grab().toImage().convertToFormat(QImage::Format_RGB32),
              reference.grab().toImage().convertToFormat(QImage::Format_RGB32));

    {
        // English lasts only for this block; the message expected after Esc is Chinese again.
        const Translation english(Language::English);
        EXPECT_EQ(bar->accessibleName(), "Progress");
        EXPECT_EQ(bar->toolTip(), "Press Esc to cancel the baud rate search");
    }

    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(tool.baudScan.Timer_baut.Enabled());
    EXPECT_EQ(form.StatusBar1.Panel(0), "波特率查询已取消");
}

TEST_F(ProgressViewTest, ADownloadCannotBeInterruptedAndSaysSo) {
    comm.open = true;
    Click(tool.floorTable.Button21);
    Click(tool.floorDownload.Button22);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 3);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->toolTip(), "楼层配置下载中，不能中断");
    QTest::keyClick(&view, Qt::Key_Escape);
    // Esc leaves the bar up, and the reply below still moves it from 0 to 1 of 3, so the download
    // went on.
    EXPECT_TRUE(bar->isVisible());
    comm.Receive(Bytes("01 06 00 00 00 16 08 04"));
    EXPECT_EQ(bar->value(), 1);
}

} // namespace
} // namespace veltrano::testing

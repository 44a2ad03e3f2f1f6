// The window on a laptop's 1366 × 768 screen, the offscreen screens this suite runs on
// (tests/CMakeLists.txt): the whole screen, narrower than the design, and the 1366 × 740 a
// taskbar leaves free, lower than the design as well. The window takes the free area and its
// content scrolls, every control in its designed place and under its name.
#include "features/ServiceTool.h"
#include "qt/FormView.h"
#include "qt/QtText.h"
#include "support/Fakes.h"
#include "support/qt/DesignedLayout.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

namespace veltrano {
namespace {

using testing::Bytes;
using testing::FakeComm;
using testing::FixedPortList;
using testing::RecordingDialogs;

class SmallScreenTest : public ::testing::Test {
protected:
    SmallScreenTest() {
        comm.open = true;
        view.show();
        QApplication::processEvents();
    }

    // The part of the widget that the scroll area shows.
    QRect Shown(const QWidget& widget) const {
        const QWidget* viewport = Scroller().viewport();
        const QRect placed(widget.mapTo(viewport, QPoint(0, 0)), widget.size());
        return placed.intersected(viewport->rect());
    }

    QScrollArea& Scroller() const { return *view.findChild<QScrollArea*>("ClientScroller"); }

    FakeComm comm;
    RecordingDialogs dialogs;
    FixedPortList ports;
    ServiceTool tool{comm, dialogs, ports};
    FormView view{tool.form};
};

TEST_F(SmallScreenTest, TheWindowTakesTheFreeAreaAndItsContentScrolls) {
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(free == QRect(0, 0, 1366, 768) || free == QRect(0, 0, 1366, 740))
        << "the suite runs on the laptop's screen";
    const bool lower = free.height() < 764;

    EXPECT_EQ(view.frameGeometry().size(), QSize(1366, lower ? 740 : 764));
    EXPECT_TRUE(free.contains(view.frameGeometry()));
    EXPECT_TRUE(Scroller().horizontalScrollBar()->isVisible());
    const QSize frame = view.frameGeometry().size() - view.geometry().size();
    EXPECT_EQ(view.ClientArea()->minimumWidth(), 1481 - frame.width());
    // The status bar stays at the window's foot, inside the free area, whatever scrolls.
    const QRect statusBar(view.statusBar()->mapToGlobal(QPoint(0, 0)), view.statusBar()->size());
    EXPECT_TRUE(view.statusBar()->isVisible());
    EXPECT_TRUE(free.contains(statusBar));

    // The bars reach the far corner of the designed client area.
    const QWidget* viewport = Scroller().viewport();
    Scroller().horizontalScrollBar()->setValue(Scroller().horizontalScrollBar()->maximum());
    Scroller().verticalScrollBar()->setValue(Scroller().verticalScrollBar()->maximum());
    EXPECT_EQ(view.ClientArea()->mapTo(viewport, view.ClientArea()->rect().bottomRight()),
              viewport->rect().bottomRight());
    EXPECT_GE(Scroller().verticalScrollBar()->maximum(), lower ? 764 - 740 : 0);

    // The right column, the version's "读取" among it, is reached by scrolling, and works.
    auto* read = view.findChild<QPushButton*>("Button26");
    ASSERT_NE(read, nullptr);
    Scroller().horizontalScrollBar()->setValue(0);
    Scroller().verticalScrollBar()->setValue(0);
    EXPECT_NE(Shown(*read).size(), read->size()) << "off the screen at first";
    Scroller().ensureWidgetVisible(read);
    EXPECT_EQ(Shown(*read).size(), read->size());
    QTest::mouseClick(read, Qt::LeftButton);
    ASSERT_EQ(comm.written.size(), 1u);
    EXPECT_EQ(comm.written[0], Bytes("01 03 00 FF 00 01 B4 3A"));
}

TEST_F(SmallScreenTest, TheLayoutAndTheNamesAreTheDesigns) {
    testing::ExpectDesignedLayout(*view.ClientArea());
}

} // namespace
} // namespace veltrano

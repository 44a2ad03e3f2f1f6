// The window on a laptop's 1366 × 768 screen, the offscreen screen this suite runs on
// (tests/CMakeLists.txt): narrower than the design, so the window takes the screen and its
// content scrolls, every control in its designed place and under its name.
#include "features/ServiceTool.h"
#include "qt/FormView.h"
#include "qt/QtText.h"
#include "support/Fakes.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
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

TEST_F(SmallScreenTest, TheWindowTakesTheScreenAndItsContentScrolls) {
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(free, QRect(0, 0, 1366, 768)) << "the suite runs on the laptop screen";

    EXPECT_EQ(view.frameGeometry().size(), QSize(1366, 764));
    EXPECT_TRUE(free.contains(view.frameGeometry()));
    EXPECT_TRUE(Scroller().horizontalScrollBar()->isVisible());
    EXPECT_EQ(view.ClientArea()->minimumWidth(),
              1481 - (view.frameGeometry().width() - view.geometry().width()));

    // The right column, the version's "读取" among it, is reached by scrolling, and works.
    auto* read = view.findChild<QPushButton*>("Button26");
    ASSERT_NE(read, nullptr);
    EXPECT_NE(Shown(*read).size(), read->size()) << "off the screen at first";
    Scroller().ensureWidgetVisible(read);
    EXPECT_EQ(Shown(*read).size(), read->size());
    QTest::mouseClick(read, Qt::LeftButton);
    ASSERT_EQ(comm.written.size(), 1u);
    EXPECT_EQ(comm.written[0], Bytes("01 03 00 FF 00 01 B4 3A"));
}

TEST_F(SmallScreenTest, TheLayoutAndTheNamesAreTheDesigns) {
    for (const auto& row : MainFormDesign()) {
        if (row.kind == ControlKind::Timer || row.kind == ControlKind::StatusBar)
            continue;
        SCOPED_TRACE(std::string(row.name));
        auto* widget = view.findChild<QWidget*>(ToQString(row.name));
        ASSERT_NE(widget, nullptr);
        const QWidget* parent = row.parent.empty()
                                    ? view.ClientArea()
                                    : view.findChild<QWidget*>(ToQString(row.parent));
        EXPECT_EQ(widget->parentWidget(), parent);
        EXPECT_EQ(widget->geometry(),
                  QRect(row.bounds.x, row.bounds.y, row.bounds.width, row.bounds.height));
        if (!row.accessibleName.empty()) {
            EXPECT_EQ(widget->accessibleName(), ToQString(row.accessibleName));
        }
    }
}

} // namespace
} // namespace veltrano

#include "qt/Application.h"
#include "support/qt/EventWait.h"
#include "support/qt/RuntimeDirOverride.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace veltrano::testing {
namespace {

using namespace std::chrono_literals;

// The system's port list takes a while to read; the window is on the screen first and the list
// is filled right after its first paint.
TEST(ApplicationTest, TheWindowShowsBeforeThePortListIsRead) {
    RuntimeDirOverride runtime;
    ASSERT_TRUE(QDir().mkpath(runtime.PortsDir()));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), runtime.PortsDir() + "/ttyV7"));

    Application tool;
    const auto designed = tool.Form().cbb_Com.Items();
    tool.Show();
    EXPECT_TRUE(tool.View().isVisible());
    EXPECT_EQ(tool.Form().cbb_Com.Items(), designed) << "not read before the first paint";

    const auto& items = tool.Form().cbb_Com.Items();
    ASSERT_TRUE(WaitUntil(
        [&] { return std::find(items.begin(), items.end(), "ttyV7") != items.end(); }, 3s));
    EXPECT_EQ(tool.Form().cbb_Com.ItemIndex(), 0);
}

// The curves window is in a module of its own, loaded when Ctrl+T first asks for it: the tool
// as it runs finds the module and opens the window, with its three charts.
TEST(ApplicationTest, CtrlTOpensTheCurvesWindowFromItsModule) {
    RuntimeDirOverride runtime;
    Application tool;
    tool.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tool.View()));
    EXPECT_EQ(tool.Curves().Window(), nullptr) << "not made before it is asked for";
    // A module that cannot be loaded is said in a box, which is read and closed here.
    QString refused;
    QTimer boxes;
    boxes.setInterval(20);
    QObject::connect(&boxes, &QTimer::timeout, [&refused] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            refused = box->text();
            box->close();
        }
    });
    boxes.start();
    tool.Curves().Action()->trigger();
    boxes.stop();
    EXPECT_TRUE(refused.isEmpty()) << refused.toStdString();
    QWidget* curves = tool.Curves().Window();
    ASSERT_NE(curves, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(curves));
    EXPECT_EQ(curves->windowTitle(), "实时曲线");
    EXPECT_EQ(curves->findChildren<QGraphicsView*>().size(), 3);
    curves->close();
}

// The decimal separator of the shown values is the system's, as the program finds it when it
// starts: the same reading under a German and under the C locale.
TEST(ApplicationTest, ValuesShowTheSystemsDecimalSeparator) {
    struct Case {
        const char* locale;
        const char* shown;
    };
    const Case cases[] = {{"de_DE.UTF-8", "1,234"}, {"C.UTF-8", "1.234"}};
    RuntimeDirOverride runtime;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(c.locale));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(SHOWN_READING_PATH));
        ASSERT_TRUE(program.waitForFinished(30'000));
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_EQ(program.readAllStandardOutput().trimmed().toStdString(), c.shown);
    }
}

} // namespace
} // namespace veltrano::testing

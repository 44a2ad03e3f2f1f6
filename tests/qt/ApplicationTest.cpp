#include "qt/Application.h"
#include "support/qt/EventWait.h"
#include "support/qt/RuntimeDirOverride.h"

#include <QDir>
#include <QFile>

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

} // namespace
} // namespace veltrano::testing

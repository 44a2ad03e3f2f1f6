// Virtual ports: the entries of the ports directory, as the port list shows them and as a port
// name is opened.
#include "serial/VirtualPorts.h"
#include "serial/SystemPortList.h"
#include "support/posix/PtyPair.h"
#include "support/qt/QtPrinters.h"
#include "support/qt/RuntimeDirOverride.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

namespace veltrano::testing {
namespace {

class VirtualPortsTest : public ::testing::Test {
protected:
    VirtualPortsTest() { EXPECT_TRUE(QDir().mkpath(runtime.PortsDir())); }

    // An entry of the ports directory that links to `target`.
    bool Publish(const QString& name, const QString& target) {
        return QFile::link(target, runtime.PortsDir() + QLatin1Char('/') + name);
    }

    static bool Listed(const std::string& name) {
        const auto names = SystemPortList().ListPorts();
        return names && std::find(names->begin(), names->end(), name) != names->end();
    }

    RuntimeDirOverride runtime;
    PtyPair pty;
};

TEST_F(VirtualPortsTest, AnEntryIsListedAndOpensItsDevice) {
    ASSERT_TRUE(Publish(QStringLiteral("ttyV0"), QString::fromStdString(pty.SlavePath())));
    EXPECT_TRUE(VirtualPortNames().contains(QStringLiteral("ttyV0")));
    EXPECT_TRUE(Listed("ttyV0"));
    EXPECT_EQ(ResolveVirtualPort(QStringLiteral("ttyV0")), QString::fromStdString(pty.SlavePath()));
}

// A simulator that was killed leaves its link behind: its pty has gone and nothing can be opened
// by that name, so the list leaves it out.
TEST_F(VirtualPortsTest, ALinkWhoseDeviceHasGoneIsNotListed) {
    ASSERT_TRUE(Publish(QStringLiteral("ttyV0"), QString::fromStdString(pty.SlavePath())));
    ASSERT_TRUE(
        Publish(QStringLiteral("ttyGone"), runtime.Path() + QStringLiteral("/no-such-pty")));
    EXPECT_EQ(VirtualPortNames(), QStringList{QStringLiteral("ttyV0")});
    EXPECT_FALSE(Listed("ttyGone"));
    EXPECT_TRUE(Listed("ttyV0"));
}

// A port name is a file name in the ports directory and nothing else: names that would lead
// out of it, or to the directory itself, are no virtual ports even where such paths exist.
TEST_F(VirtualPortsTest, NamesThatLeaveTheDirectoryAreRefused) {
    const QString device = QString::fromStdString(pty.SlavePath());
    ASSERT_TRUE(QFile::link(device, runtime.Path() + QStringLiteral("/veltrano/outside")));
    ASSERT_TRUE(QDir().mkpath(runtime.PortsDir() + QStringLiteral("/sub")));
    ASSERT_TRUE(QFile::link(device, runtime.PortsDir() + QStringLiteral("/sub/ttyV1")));
    const QStringList names = {QStringLiteral("."),          QStringLiteral(".."),
                               QStringLiteral("../outside"), QStringLiteral("sub/ttyV1"),
                               QStringLiteral("/dev/null"),  QString()};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(ResolveVirtualPort(name), std::nullopt);
    }
}

} // namespace
} // namespace veltrano::testing

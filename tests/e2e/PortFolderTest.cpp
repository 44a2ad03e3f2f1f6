// Where XDG_RUNTIME_DIR is not set, the simulator and the tool each make up the ports directory
// themselves, from the temporary directory and the user's name: they must make up the same one.
#include "SimulatorProcess.h"

#include "serial/QtComm.h"
#include "serial/SystemPortList.h"
#include "support/qt/EventWait.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace veltrano::testing {
namespace {

using namespace std::chrono_literals;

// Sets or unsets an environment variable for as long as it lives.
class EnvironmentOverride {
public:
    EnvironmentOverride(const char* name, const QByteArray& value)
        : name_(name), hadOld_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvironmentOverride() {
        if (hadOld_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    const char* name_;
    bool hadOld_;
    QByteArray old_;
};

TEST(PortFolderTest, WithoutXdgRuntimeDirTheToolFindsTheSimulatorsPort) {
    // A temporary directory of the test's own stands in for /tmp, so the fallback directory
    // is the test's alone.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const EnvironmentOverride tmpdir("TMPDIR", temp.path().toLocal8Bit());
    const EnvironmentOverride runtime("XDG_RUNTIME_DIR", QByteArray());

    SimulatorProcess sensor(QString(), QStringLiteral("ttyVS5"), {QStringLiteral("--frozen")});
    ASSERT_TRUE(sensor.Started());
    const auto names = SystemPortList().ListPorts();
    ASSERT_TRUE(names.has_value());
    EXPECT_NE(std::find(names->begin(), names->end(), "ttyVS5"), names->end())
        << "the tool's port list does not show the simulator's port";

    QtComm comm;
    std::vector<TMybuf> chunks;
    comm.SetOnDataReceived([&](std::span<const std::uint8_t> chunk) {
        chunks.emplace_back(chunk.begin(), chunk.end());
    });
    comm.SetPortName("ttyVS5");
    comm.SetBaudRate(9600);
    ASSERT_NO_THROW(comm.Open());
    comm.Write(TMybuf{0x01, 0x03, 0x00, 0xFF, 0x00, 0x01, 0xB4, 0x3A});
    ASSERT_TRUE(WaitUntil([&] { return !chunks.empty(); }, 10s));
    EXPECT_EQ(chunks[0], (TMybuf{0x01, 0x03, 0x02, 0x01, 0x02, 0x38, 0x15})) << "the version 0102";
}

} // namespace
} // namespace veltrano::testing

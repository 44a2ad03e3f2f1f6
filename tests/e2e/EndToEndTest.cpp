// The window's logic with the real serial stack (QtComm over a pseudo-terminal) against the
// sensor simulator, as a service engineer would use it.
#include "SimulatorProcess.h"

#include "qt/QtComm.h"
#include "qt/SystemPortList.h"
#include "shell/Re_Unit.h"
#include "shell/Unit1.h"
#include "support/Fakes.h"
#include "support/qt/EventWait.h"
#include "support/qt/RuntimeDirOverride.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace veltrano::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPortName = "ttyVS0";

class EndToEndTest : public ::testing::Test {
protected:
    void StartSensor(QStringList options = {}) {
        options.prepend(QStringLiteral("--frozen"));
        sensor_ = std::make_unique<SimulatorProcess>(runtime_.Path(), kPortName, options);
        ASSERT_TRUE(sensor_->Started()) << "sensor-sim did not come up";
    }

    // Picks the simulator's port from the list and opens it at the designed 9600.
    void OpenSensorPort() {
        form_.RunEvent([this] { form_.FormCreate(); });
        const auto& items = form_.cbb_Com.Items();
        const auto found = std::find(items.begin(), items.end(), kPortName);
        ASSERT_NE(found, items.end()) << "the virtual port is not in the port list";
        form_.cbb_Com.SetItemIndex(static_cast<int>(found - items.begin()));
        Click(form_.btn_Com);
        ASSERT_EQ(form_.btn_Com.Caption(), "关闭串口");
        ASSERT_TRUE(dialogs_.messages.empty());
    }

    void Click(Button& button) {
        form_.RunEvent([&] { button.Click(); });
    }

    int ReceivedLines() const {
        return static_cast<int>(std::count_if(
            form_.Memo_MSG.Lines().begin(), form_.Memo_MSG.Lines().end(),
            [](const std::string& line) { return line.rfind("串口接收：", 0) == 0; }));
    }

    RuntimeDirOverride runtime_;
    std::unique_ptr<SimulatorProcess> sensor_;
    QtComm comm_;
    SystemPortList ports_;
    RecordingDialogs dialogs_;
    TForm1 form_{comm_, dialogs_, ports_};
};

TEST_F(EndToEndTest, VersionReadThroughTheVirtualPort) {
    StartSensor({QStringLiteral("--version"), QStringLiteral("0A1B")});
    OpenSensorPort();
    EXPECT_EQ(form_.StatusBar1.Panel(1), " 串口号:ttyVS0   状态:已开启  波特率:9600");

    Click(form_.Button26);
    ASSERT_TRUE(WaitUntil([&] { return form_.Label58.Caption() != "0000"; }, 3s));
    EXPECT_EQ(form_.Label58.Caption(), "0A1B");
    EXPECT_EQ(form_.StatusBar1.Panel(0), "28_读取版本号成功");
    EXPECT_EQ(form_.Edit76.Text(), "1");
    ASSERT_EQ(form_.Memo_MSG.Lines().size(), 2u);
    EXPECT_EQ(form_.Memo_MSG.Lines()[0], "串口发送：01 03 00 FF 00 01 B4 3A ");
    EXPECT_EQ(form_.Memo_MSG.Lines()[1].rfind("串口接收：01 03 02 0A 1B ", 0), 0u);
}

TEST_F(EndToEndTest, ConfigurationSummaryIsCountedAndLoggedOnly) {
    StartSensor();
    OpenSensorPort();

    Click(form_.Button13);
    ASSERT_TRUE(WaitUntil([&] { return form_.State().ReceiveCount == 1; }, 3s));
    // Registers 0 to 2: 22 floors, register 1, detection mode.
    EXPECT_EQ(form_.Memo_MSG.Lines().back().rfind("串口接收：01 03 06 00 16 ", 0), 0u);
    EXPECT_EQ(form_.Label58.Caption(), "0000");
    EXPECT_EQ(form_.StatusBar1.Panel(0), " ");
}

TEST_F(EndToEndTest, SplitReplyEndsInTheReceptionError) {
    StartSensor({QStringLiteral("--fault"), QStringLiteral("split")});
    OpenSensorPort();
    std::vector<std::string> results;
    form_.StatusBar1.Changed.Connect([&] { results.push_back(form_.StatusBar1.Panel(0)); });

    Click(form_.Button26);
    ASSERT_TRUE(WaitUntil([&] { return ReceivedLines() == 2; }, 4s));
    EXPECT_NE(std::find(results.begin(), results.end(), kReceiveErrorText), results.end());
    EXPECT_EQ(form_.Label58.Caption(), "0000");
    EXPECT_EQ(std::count(results.begin(), results.end(), "28_读取版本号成功"), 0);
}

TEST_F(EndToEndTest, SilentSensorLeavesEverythingUnchanged) {
    StartSensor({QStringLiteral("--fault"), QStringLiteral("silent")});
    OpenSensorPort();

    Click(form_.Button26);
    Pump(1200ms);
    EXPECT_EQ(form_.Label58.Caption(), "0000");
    EXPECT_EQ(form_.State().ReceiveCount, 0);
    EXPECT_EQ(form_.Memo_MSG.Lines().size(), 1u);
    EXPECT_EQ(form_.StatusBar1.Panel(0), "");
}

TEST_F(EndToEndTest, ExceptionReplyIsLoggedButNotCounted) {
    StartSensor({QStringLiteral("--fault"), QStringLiteral("exception")});
    OpenSensorPort();

    Click(form_.Button26);
    ASSERT_TRUE(WaitUntil([&] { return ReceivedLines() == 1; }, 3s));
    EXPECT_EQ(form_.Memo_MSG.Lines().back().rfind("串口接收：01 83 ", 0), 0u);
    EXPECT_EQ(form_.State().ReceiveCount, 0);
    EXPECT_EQ(form_.Label58.Caption(), "0000");
    EXPECT_EQ(form_.StatusBar1.Panel(0), " ");
}

TEST_F(EndToEndTest, SensorAtAnotherRateStaysSilent) {
    StartSensor();
    form_.cbb_Baud.SetText("19200");
    OpenSensorPort();

    Click(form_.Button26);
    Pump(800ms);
    EXPECT_EQ(form_.State().ReceiveCount, 0);
    EXPECT_EQ(ReceivedLines(), 0);
}

TEST_F(EndToEndTest, SensorGoingAwayClosesThePort) {
    StartSensor();
    OpenSensorPort();

    ASSERT_TRUE(sensor_->Stop());
    ASSERT_TRUE(WaitUntil([&] { return form_.btn_Com.Caption() == "打开串口"; }, 3s));
    EXPECT_FALSE(comm_.IsOpen());
    EXPECT_EQ(form_.shp_Com.Brush(), kSilver);
    EXPECT_EQ(form_.StatusBar1.Panel(1), " 串口号:ttyVS0  状态:关闭");
    EXPECT_FALSE(QFileInfo::exists(sensor_->PortEntry())) << "the simulator cleans up its entry";
    EXPECT_TRUE(dialogs_.errors.empty());
}

} // namespace
} // namespace veltrano::testing

#pragma once

// The window's logic with the real serial stack (QtComm over a pseudo-terminal) against the
// sensor simulator, as a service engineer would use it.
#include "SimulatorProcess.h"

#include "features/ServiceTool.h"
#include "qt/TimerDriver.h"
#include "serial/QtComm.h"
#include "serial/SystemPortList.h"
#include "support/ContextCommand.h"
#include "support/Fakes.h"
#include "support/qt/EventWait.h"
#include "support/qt/RuntimeDirOverride.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace veltrano::testing {

using namespace std::chrono_literals;

inline constexpr const char* kSensorPortName = "ttyVS0";

// How long a test waits for what must come. Waits end as soon as it does, so the limit costs
// nothing on a quiet machine and keeps a loaded one from failing a test.
inline constexpr std::chrono::milliseconds kPatience = 10s;

class SensorFixture : public ::testing::Test {
protected:
    SensorFixture() { DriveTimers(); }
    // For a test that shows the window's view, which runs the timers itself.
    struct ViewDrivesTimers {};
    explicit SensorFixture(ViewDrivesTimers) {}

    // A frozen car unless the options ask for a living one; with a trace file the sensor
    // writes every frame it receives and sends there.
    void StartSensor(QStringList options = {}, bool living = false, const QString& traceFile = {}) {
        if (!living)
            options.prepend(QStringLiteral("--frozen"));
        sensor_ = std::make_unique<SimulatorProcess>(runtime_.Path(), kSensorPortName, options,
                                                     traceFile);
        ASSERT_TRUE(sensor_->Started()) << "sensor-sim did not come up";
    }

    // Picks the simulator's port from the list and opens it at the rate in cbb_Baud.
    void OpenSensorPort() {
        form.RunEvent([this] { form.FormCreate(); });
        const auto& items = form.cbb_Com.Items();
        const auto found = std::find(items.begin(), items.end(), kSensorPortName);
        ASSERT_NE(found, items.end()) << "the virtual port is not in the port list";
        form.cbb_Com.SetItemIndex(static_cast<int>(found - items.begin()));
        Click(form.btn_Com);
        ASSERT_EQ(form.btn_Com.Caption(), "关闭串口");
        ASSERT_TRUE(dialogs_.messages.empty());
    }

    void Click(Button& button) {
        form.RunEvent([&] { button.Click(); });
    }

    // Waits until status panel 0 shows the text (the outcome of a reply, a tick or a timeout).
    // The limit only matters when the text does not come: it is generous, for a loaded machine.
    bool WaitForPanel0(const std::string& text) {
        return WaitUntil([&] { return form.StatusBar1.Panel(0) == text; }, kPatience);
    }

    // Clicks and waits until status panel 0 shows the text.
    bool ClickAndWaitFor(Button& button, const std::string& text) {
        form.StatusBar1.SetPanel(0, "");
        Click(button);
        return WaitForPanel0(text);
    }

    // A command of a control's context menu, as the view runs it.
    void RunCommand(const Control& control, const std::string& caption) {
        ASSERT_TRUE(RunContextCommand(form, control, caption)) << "no command " << caption;
    }

    // The sensor's own record of the line, from its trace file: "rx" what it read, "tx" what it
    // wrote, one entry a read or a write ("tx: 01 03 ..."; a write that did not go through is
    // followed by "lost: ..." with the same bytes, and is left out).
    static std::vector<TMybuf> SensorTraced(const QString& traceFile, const QString& direction) {
        QFile trace(traceFile);
        std::vector<TMybuf> entries;
        if (!trace.open(QIODevice::ReadOnly))
            return entries;
        QTextStream lines(&trace);
        for (QString line = lines.readLine(); !line.isNull(); line = lines.readLine()) {
            const QString kind = line.section(QLatin1Char(':'), 0, 0);
            const bool lost = direction == QStringLiteral("tx") && kind == QStringLiteral("lost");
            if (kind != direction && !lost)
                continue;
            const TMybuf bytes = Bytes(line.section(QLatin1Char(':'), 1).toStdString());
            if (!lost)
                entries.push_back(bytes);
            else if (!entries.empty() && entries.back() == bytes)
                entries.pop_back();
        }
        return entries;
    }

    int ReceivedLines() const {
        const FrameLog& log = form.Memo_MSG.Log();
        int received = 0;
        for (std::size_t line = 0; line < log.Size(); ++line)
            received += log.Direction(line) == Traffic::Received ? 1 : 0;
        return received;
    }

    RuntimeDirOverride runtime_;
    std::unique_ptr<SimulatorProcess> sensor_;
    QtComm comm_;
    SystemPortList ports_;
    RecordingDialogs dialogs_;
    ServiceTool tool{comm_, dialogs_, ports_};
    TForm1& form = tool.form;

private:
    // The window's timers run on the event loop as they do under the view.
    void DriveTimers() {
        for (Timer* timer :
             {&tool.liveStatus.Timer5, &tool.baudScan.Timer_baut, &form.Watch().Clock()})
            timers_.push_back(std::make_unique<TimerDriver>(*timer, form));
    }

    std::vector<std::unique_ptr<TimerDriver>> timers_;
};

} // namespace veltrano::testing

#pragma once

// What the README's pictures are made of: the virtual sensor on ttyVS0 and the real tool, in
// the design's language and setup (not the last run's), with the sensor's port opened as a
// user opens it.
#include "SimulatorProcess.h"

#include "qt/Application.h"
#include "support/qt/EventWait.h"
#include "support/qt/RuntimeDirOverride.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace veltrano::testing {

class PictureSession {
public:
    PictureSession() {
        using namespace std::chrono_literals;
        if (!sensor_.Started()) {
            failure_ = "sensor-sim did not start";
            return;
        }
        tool_.Show();
        auto* ports = tool_.View().findChild<QComboBox*>(QStringLiteral("cbb_Com"));
        if (!WaitUntil([&] { return ports->findText(QStringLiteral("ttyVS0")) >= 0; }, 5s)) {
            failure_ = "the virtual port is not listed";
            return;
        }
        ports->setCurrentIndex(ports->findText(QStringLiteral("ttyVS0")));
        Click("btn_Com");
    }

    // What went wrong, or nullptr when the port is open.
    const char* Failure() const { return failure_; }
    Application& Tool() { return tool_; }

    // A button of the main window clicked with the mouse.
    void Click(const char* name) {
        QTest::mouseClick(tool_.View().findChild<QPushButton*>(QString::fromLatin1(name)),
                          Qt::LeftButton);
    }

private:
    RuntimeDirOverride runtime_;
    SimulatorProcess sensor_{
        runtime_.Path(), QStringLiteral("ttyVS0"), {QStringLiteral("--seed"), QStringLiteral("3")}};
    QTemporaryDir settings_;
    Application tool_{{.language = Language::Chinese,
                       .resetSettings = false,
                       .settingsFile = settings_.filePath(QStringLiteral("veltrano.conf"))}};
    const char* failure_ = nullptr;
};

} // namespace veltrano::testing

#include "SimulatorProcess.h"

#include <QFileInfo>
#include <QProcessEnvironment>

#include <csignal>

namespace veltrano::testing {

namespace {
constexpr int kStartLimitMs = 10'000;
constexpr int kStopLimitMs = 5'000;
} // namespace

SimulatorProcess::SimulatorProcess(const QString& runtimeDir, const QString& portName,
                                   QStringList options)
    : portEntry_(runtimeDir + QStringLiteral("/veltrano/ports/") + portName) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
    process_.setProcessEnvironment(environment);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);

    options << QStringLiteral("--name") << portName;
    process_.start(QStringLiteral(SENSOR_SIM_PATH), options);
    if (!process_.waitForStarted(kStartLimitMs))
        return;
    // The first line is the device path; the port entry exists by then.
    while (!process_.canReadLine() && process_.waitForReadyRead(kStartLimitMs)) {
    }
    started_ = process_.canReadLine() && QFileInfo::exists(portEntry_);
}

SimulatorProcess::~SimulatorProcess() {
    if (!Stop()) {
        process_.kill();
        process_.waitForFinished(kStopLimitMs);
    }
}

bool SimulatorProcess::Stop() {
    if (process_.state() == QProcess::NotRunning)
        return true;
    ::kill(static_cast<pid_t>(process_.processId()), SIGINT);
    return process_.waitForFinished(kStopLimitMs);
}

} // namespace veltrano::testing

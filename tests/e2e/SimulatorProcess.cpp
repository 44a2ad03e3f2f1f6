/*
 * Runs sensor-sim as a child process: the constructor prepares its environment, starts it and
 * waits for its first output line, and the destructor ends it. A failed start is only recorded in
 * started_, so callers check Started() first.
 */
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
                                   QStringList options, const QString& traceFile) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (runtimeDir.isEmpty()) {
        // An inherited value would otherwise reach the child; portEntry_ stays empty, which skips
        // the entry check below.
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    } else {
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        portEntry_ = runtimeDir + QStringLiteral("/veltrano/ports/") + portName;
    }
    process_.setProcessEnvironment(environment);
    if (traceFile.isEmpty()) {
        // Only stderr is forwarded; stdout stays readable for the wait below.
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    } else {
        process_.setStandardErrorFile(traceFile);
        options << QStringLiteral("--verbose");
    }

    options << QStringLiteral("--name") << portName;
    process_.start(QStringLiteral(SENSOR_SIM_PATH), options);
    if (!process_.waitForStarted(kStartLimitMs))
        return;
    // The first line is the device path; the port entry exists by then.
    while (!process_.canReadLine() && process_.waitForReadyRead(kStartLimitMs)) {
    }
    // The loop also ends on a timeout or an early exit, so the line is checked again.
    started_ = process_.canReadLine() && (portEntry_.isEmpty() || QFileInfo::exists(portEntry_));
}

SimulatorProcess::~SimulatorProcess() {
    if (!Stop()) {
        process_.kill();
        process_.waitForFinished(kStopLimitMs);
    }
}

bool SimulatorProcess::Stop() {
    // processId() is 0 once the child has ended, and kill(0, SIGINT) would interrupt the test's
    // own process group.
    if (process_.state() == QProcess::NotRunning)
        return true;
    ::kill(static_cast<pid_t>(process_.processId()), SIGINT);
    return process_.waitForFinished(kStopLimitMs);
}

} // namespace veltrano::testing

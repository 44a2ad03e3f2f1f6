#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace veltrano::testing {

// A sensor-sim child process serving one virtual port. It is stopped (and its port entry
// removed) when this object goes away.
class SimulatorProcess {
public:
    // The simulator's XDG_RUNTIME_DIR is `runtimeDir`, or unset when that is empty. With a
    // trace file it traces every frame it receives and sends into that file (its --verbose),
    // instead of onto the test's error output.
    SimulatorProcess(const QString& runtimeDir, const QString& portName, QStringList options,
                     const QString& traceFile = {});
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    // True once the simulator has printed its device and, where the runtime directory is
    // known, published the port entry there.
    bool Started() const { return started_; }
    QString PortEntry() const { return portEntry_; }
    qint64 ProcessId() const { return process_.processId(); }

    // Stops the simulator as an interrupt would; returns whether it ended in time.
    bool Stop();

private:
    QProcess process_;
    QString portEntry_;
    bool started_ = false;
};

} // namespace veltrano::testing

#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace veltrano::testing {

// A sensor-sim child process serving one virtual port in the given runtime directory. It is
// stopped (and its port entry removed) when this object goes away.
class SimulatorProcess {
public:
    SimulatorProcess(const QString& runtimeDir, const QString& portName, QStringList options);
    ~SimulatorProcess();
    SimulatorProcess(const SimulatorProcess&) = delete;
    SimulatorProcess& operator=(const SimulatorProcess&) = delete;

    // True once the simulator has printed its device and published the port entry.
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

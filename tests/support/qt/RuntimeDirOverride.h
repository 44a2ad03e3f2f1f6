#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace veltrano::testing {

// Points XDG_RUNTIME_DIR at a fresh directory of the test's own for as long as it lives, so
// virtual ports published there are the only ones the test sees.
class RuntimeDirOverride {
public:
    RuntimeDirOverride();
    ~RuntimeDirOverride();
    RuntimeDirOverride(const RuntimeDirOverride&) = delete;
    RuntimeDirOverride& operator=(const RuntimeDirOverride&) = delete;

    QString Path() const { return dir_.path(); }
    QString PortsDir() const { return dir_.path() + QStringLiteral("/veltrano/ports"); }

private:
    QTemporaryDir dir_;
    bool hadOld_;
    QByteArray old_;
};

} // namespace veltrano::testing

#include "serial/VirtualPorts.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

namespace veltrano {

QString VirtualPortDirectory() {
#ifdef Q_OS_WIN
    return {};
#else
    // Read each time rather than once: tests point the variable at a directory of their own.
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) {
        // Qt makes up a fallback and warns each time it is asked; it cannot change during a run.
        static const QString fallback =
            QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        runtime = fallback;
    }
    if (runtime.isEmpty())
        return {};
    return runtime + QStringLiteral("/veltrano/ports");
#endif
}

QStringList VirtualPortNames() {
    const QString directory = VirtualPortDirectory();
    if (directory.isEmpty())
        return {};
    // System: the entries are links to character devices. A link whose pty has gone (its
    // simulator was killed) leads nowhere and could only fail to open: it is left out.
    QStringList names;
    for (const QFileInfo& entry : QDir(directory).entryInfoList(
             QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
        if (entry.exists())
            names.append(entry.fileName());
    return names;
}

std::optional<QString> ResolveVirtualPort(const QString& name) {
    const QString directory = VirtualPortDirectory();
    if (directory.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('/')) ||
        name == QLatin1String(".") || name == QLatin1String(".."))
        return std::nullopt;
    const QFileInfo entry(directory + QLatin1Char('/') + name);
    if (!entry.exists() && !entry.isSymLink())
        return std::nullopt;
    // The real device path keeps the serial port's lock file the same whichever name the
    // device was opened by.
    const QString device = entry.canonicalFilePath();
    return device.isEmpty() ? entry.absoluteFilePath() : device;
}

} // namespace veltrano

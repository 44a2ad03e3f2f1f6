#include "serial/VirtualPorts.h"

#include <QDir>
#include <QFileInfo>
#include <QtGlobal>

#ifndef Q_OS_WIN
#include <pwd.h>
#include <unistd.h>
#endif

namespace veltrano {

#ifndef Q_OS_WIN
namespace {

// The user's name as the system has it, for the fallback runtime directory.
QString UserName() {
    if (const passwd* entry = getpwuid(geteuid()); entry && entry->pw_name && *entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    if (const QString user = qEnvironmentVariable("USER"); !user.isEmpty())
        return user;
    return QString::number(geteuid());
}

} // namespace
#endif

QString VirtualPortDirectory() {
#ifdef Q_OS_WIN
    return {};
#else
    // Read each time rather than once: tests point the variable at a directory of their own.
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) {
        // Where the variable is not set, the same directory Qt's runtime location falls back
        // to, and sensor-sim too: <temporary directory>/runtime-<user>. Asked of Qt itself, it
        // would write a warning into every program's error output.
        runtime = QDir::tempPath() + QStringLiteral("/runtime-") + UserName();
    }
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

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace veltrano {

// Ports that exist only as a link to a pseudo-terminal (a simulator, socat) are published as
// entries of one directory, so that they can be picked from the port list like real ones:
// $XDG_RUNTIME_DIR/veltrano/ports/<name>. There is no such directory on Windows.

// Empty where virtual ports are not supported.
QString VirtualPortDirectory();

// The file names of the directory's entries, as the port list shows them.
QStringList VirtualPortNames();

// The device behind a virtual port name, or nullopt when the name is not one.
std::optional<QString> ResolveVirtualPort(const QString& name);

} // namespace veltrano

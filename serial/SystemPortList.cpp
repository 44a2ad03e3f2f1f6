#include "serial/SystemPortList.h"

#include "serial/VirtualPorts.h"

#include <QSerialPortInfo>
#include <QStringList>

namespace veltrano {

std::optional<std::vector<std::string>> SystemPortList::ListPorts() {
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        names.append(info.portName());
    names.append(VirtualPortNames());
    // A virtual port may carry the name of a real one; it is the one that opens.
    names.removeDuplicates();

    std::vector<std::string> ports;
    ports.reserve(static_cast<std::size_t>(names.size()));
    for (const QString& name : names)
        ports.push_back(name.toStdString());
    return ports;
}

} // namespace veltrano

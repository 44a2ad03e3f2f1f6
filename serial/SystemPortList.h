#pragma once

#include "link/PortEnumerator.h"

namespace veltrano {

// The serial ports the system knows, by the names QSerialPort opens them by, together with
// the virtual ports published in the virtual port directory.
class SystemPortList : public PortEnumerator {
public:
    // Never nullopt: the system's enumeration cannot report a failure, only an empty list.
    std::optional<std::vector<std::string>> ListPorts() override;
};

} // namespace veltrano

#pragma once

#include <optional>
#include <string>
#include <vector>

namespace veltrano {

// The system's list of serial ports, by the names the user picks from.
class PortEnumerator {
public:
    virtual ~PortEnumerator() = default;
    // nullopt when the system cannot be asked; the port list then keeps its items.
    virtual std::optional<std::vector<std::string>> ListPorts() = 0;
};

} // namespace veltrano

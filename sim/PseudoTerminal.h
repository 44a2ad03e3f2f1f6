#pragma once

#include "sim/UniqueFd.h"

#include <optional>
#include <string>

namespace sensorsim {

// The simulated serial line: a pseudo-terminal whose slave side the tool opens as its port.
//
// The simulator keeps its own descriptor of the slave open for its whole life. Through it
// the simulator sees the line settings the tool applied (a pty carries no real line, but it
// keeps the rate the far end asked for), and while it is open the master never reads EIO or
// hangs up when the tool closes its port.
class PseudoTerminal {
public:
    // Throws std::system_error.
    static PseudoTerminal Open();

    int MasterFd() const { return master_.Get(); }
    const std::string& SlavePath() const { return slavePath_; }

    // The rate in bit/s that the far end set, nullopt for a rate outside the usual list.
    // Parity and character size cannot be checked: Linux forces 8 bits without parity on
    // every pty.
    std::optional<int> LineRate() const;

private:
    PseudoTerminal(UniqueFd master, UniqueFd slave, std::string slavePath);

    UniqueFd master_;
    UniqueFd slave_;
    std::string slavePath_;
};

} // namespace sensorsim

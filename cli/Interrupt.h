#pragma once

#include <exception>

namespace veltrano::cli {

// SIGINT and SIGTERM end the program where it next waits (for a reply, for the next read, for
// the bytes of a file), so that every line it wrote is complete and flushed.
void CatchInterrupts();
bool Interrupted();
// The signal that came first; 0 while none has.
int InterruptSignal();

// Thrown where the program waits once an interrupt has come.
class Interruption : public std::exception {
public:
    const char* what() const noexcept override { return "interrupted"; }
};

} // namespace veltrano::cli

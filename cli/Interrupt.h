#pragma once

namespace veltrano::cli {

// SIGINT and SIGTERM ask the program to stop at the next convenient point (between two status
// reads, or while it waits), so that every line it wrote is complete and flushed.
void CatchInterrupts();
bool Interrupted();

} // namespace veltrano::cli

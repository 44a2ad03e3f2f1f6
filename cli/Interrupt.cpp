#include "cli/Interrupt.h"

#include <csignal>

namespace veltrano::cli {

namespace {

// A signal handler can only leave a mark where the program will look; this is that mark.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void MarkInterrupted(int) {
    interrupted = 1;
}

} // namespace

void CatchInterrupts() {
    std::signal(SIGINT, MarkInterrupted);
    std::signal(SIGTERM, MarkInterrupted);
}

bool Interrupted() {
    return interrupted != 0;
}

} // namespace veltrano::cli

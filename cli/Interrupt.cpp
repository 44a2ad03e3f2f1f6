#include "cli/Interrupt.h"

#include <csignal>
#include <initializer_list>

namespace veltrano::cli {

namespace {

// A signal handler can only leave a mark where the program will look; this is that mark.
volatile std::sig_atomic_t interruptSignal = 0;

extern "C" void MarkInterrupted(int signal) {
    if (interruptSignal == 0)
        interruptSignal = signal;
}

} // namespace

// Without SA_RESTART: a read that waits for a terminal or a pipe returns, so that the program
// can end instead of waiting on.
void CatchInterrupts() {
#ifdef _WIN32
    for (const int signal : {SIGINT, SIGTERM})
        std::signal(signal, MarkInterrupted);
#else
    struct sigaction action {};
    action.sa_handler = MarkInterrupted;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (const int signal : {SIGINT, SIGTERM})
        sigaction(signal, &action, nullptr);
#endif
}

bool Interrupted() {
    return interruptSignal != 0;
}

int InterruptSignal() {
    return interruptSignal;
}

} // namespace veltrano::cli

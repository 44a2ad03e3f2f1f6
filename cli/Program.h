#pragma once

#include <QStringList>

namespace veltrano::cli {

// Exit statuses: scripts tell a sensor that failed from a command that was wrong.
inline constexpr int kSuccess = 0;
inline constexpr int kFailure = 1;    // no reply, an exception, a bad reply, a port error, a
                                      // read-back that differs, output that cannot be written
inline constexpr int kUsageError = 2; // unknown command, bad option value, unreadable file
// Ended by a signal, as a shell reports it: 128 + the signal's number (130 SIGINT, 143 SIGTERM).
inline constexpr int kSignalBase = 128;

// Runs `veltrano-cli` with its arguments (the program name first) and returns its exit
// status. Needs a QCoreApplication.
int RunProgram(const QStringList& arguments);

} // namespace veltrano::cli

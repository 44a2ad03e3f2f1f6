#pragma once

#include <QStringList>

namespace veltrano::cli {

// Exit statuses: scripts tell a sensor that failed from a command that was wrong.
inline constexpr int kSuccess = 0;
inline constexpr int kDeviceFault = 1; // no reply, an exception, a bad reply, a port error,
                                       // a read-back that differs
inline constexpr int kUsageError = 2;  // unknown command, bad option value, unreadable file

// Runs `veltrano-cli` with its arguments (the program name first) and returns its exit
// status. Needs a QCoreApplication.
int RunProgram(const QStringList& arguments);

} // namespace veltrano::cli

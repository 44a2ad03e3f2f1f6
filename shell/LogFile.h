#pragma once

#include "shell/Dialogs.h"
#include "shell/TrafficLog.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace veltrano {

// What stands before a sent and a received frame's bytes, in the order of Traffic.
using LogPrefixes = std::array<std::string, 2>;

// The log as a text file: every line as `2026-12-16 20:31:07.123  串口发送：01 03 00 FF 00 01 B4 3A
// ` (local time, two blanks, the line's text), UTF-8, each line ended by LF; with other
// prefixes where given. Handed on to `write` in pieces of some kilobytes, so a week of log is
// never made whole in memory.
void WriteTimedLog(const FrameLog& log, const std::function<void(std::string_view)>& write,
                   const LogPrefixes& prefixes = {std::string(kSentPrefix),
                                                  std::string(kReceivedPrefix)});

// "保存日志…": asks where, and saves the whole log there, with the prefixes as the user reads
// them. A save that fails says so and leaves the log as it was.
void SaveTrafficLog(const FrameLog& log, Dialogs& dialogs);

} // namespace veltrano

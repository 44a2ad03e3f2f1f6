#include "shell/TrafficLog.h"

#include "link/Codec.h"
#include "shell/Unit1.h"

namespace veltrano {

std::string FormatLogLine(std::string_view prefix, std::span<const std::uint8_t> bytes) {
    std::string line(prefix);
    line.reserve(prefix.size() + 3 * bytes.size());
    for (const std::uint8_t byte : bytes) {
        line += HexByte(byte);
        line += ' ';
    }
    return line;
}

void TForm1::MSG_LST(std::span<const std::uint8_t> bytes) {
    Memo_MSG.Append(FormatLogLine(kSentPrefix, bytes));
}

void TForm1::MSG_SD_LST(const TMybuf& buffer) {
    Memo_MSG.Append(FormatLogLine(kSentPrefix, buffer));
}

void TForm1::MSG_RC_LST(const TMybuf& buffer) {
    Memo_MSG.Append(FormatLogLine(kReceivedPrefix, buffer));
}

// Clearing the log leaves the counters alone.
void TForm1::Memo_MSGDblClick() {
    Memo_MSG.Clear();
}

} // namespace veltrano

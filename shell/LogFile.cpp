/*
 * Builds the log's text line by line in one reused buffer and passes it on each time the buffer
 * has filled. Saving runs that writer inside the file dialog's callback, with both prefixes
 * converted once beforehand.
 */
#include "shell/LogFile.h"

namespace veltrano {

namespace {

constexpr std::size_t kPieceBytes = 64 * 1024;

} // namespace

void WriteTimedLog(const FrameLog& log, const std::function<void(std::string_view)>& write,
                   const LogPrefixes& prefixes) {
    LogTimeFormatter formatTime;
    std::string piece;
    // A piece is handed on only after a whole line, so it can overshoot kPieceBytes; the extra 8
    // KB keeps an ordinary last line from reallocating the buffer.
    piece.reserve(kPieceBytes + 8 * 1024);
    for (std::size_t line = 0; line < log.Size(); ++line) {
        piece += formatTime(log.Time(line));
        piece += kLogTimeSeparator;
        piece += prefixes[static_cast<std::size_t>(log.Direction(line))];
        log.ForEachByte(line, [&piece](std::uint8_t byte) { AppendLogByte(piece, byte); });
        piece += '\n';
        if (piece.size() >= kPieceBytes) {
            write(piece);
            piece.clear();
        }
    }
    if (!piece.empty())
        write(piece);
}

void SaveTrafficLog(const FrameLog& log, Dialogs& dialogs) {
    const FileChoice choice{.title = "保存日志",
                            .typeName = "文本文件",
                            .extension = "txt",
                            .suggestedName = "通信日志.txt"};
    const LogPrefixes shown{dialogs.ShownText(kSentPrefix), dialogs.ShownText(kReceivedPrefix)};
    SavedOrHint(dialogs, dialogs.SaveFile(choice, [&log, &shown](const auto& write) {
        WriteTimedLog(log, write, shown);
    }));
}

} // namespace veltrano

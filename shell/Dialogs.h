#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace veltrano {

enum class MessageIcon { None, Warning };

// A file the user is asked for in the standard open or save dialog.
struct FileChoice {
    std::string title;         // the dialog's caption
    std::string typeName;      // what the files are called in the dialog's filter
    std::string extension;     // without the dot
    std::string suggestedName; // for a save: the name offered
};

// What came of asking the user for a file to read.
struct OpenedFile {
    enum class Outcome { Cancelled, Read, TooLarge, Failed };
    Outcome outcome = Outcome::Cancelled;
    std::string content; // Read: every byte of the file
    std::string error;   // Failed: why, in the system's words
};

// What came of asking the user where to save.
struct SavedFile {
    enum class Outcome { Cancelled, Saved, Failed };
    Outcome outcome = Outcome::Cancelled;
    std::string error; // Failed: why, in the system's words
};

// The content of a file being saved, handed on piece by piece to `write`.
using FileContent = std::function<void(const std::function<void(std::string_view)>& write)>;

// The caption of the boxes that tell the user what to correct.
inline constexpr const char* kHintCaption = "提示";

// Modal boxes the handlers show; the view puts real ones on the screen, tests record them.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A modal box with one OK button, with or without a warning icon.
    virtual void ShowMessage(const std::string& text, const std::string& caption,
                             MessageIcon icon) = 0;
    // The default error box for an error that escaped a handler.
    virtual void ShowError(const std::string& text) = 0;

    // The standard open dialog. The file picked is read whole, unless it is larger than
    // `mostBytes`: then nothing of it is read.
    virtual OpenedFile OpenFile(const FileChoice& choice, std::size_t mostBytes) = 0;
    // The standard save dialog. The file picked is replaced only once all of the content has
    // been written, so a save that fails leaves what was there before.
    virtual SavedFile SaveFile(const FileChoice& choice, const FileContent& content) = 0;

    // A text of the window as the user reads it on the screen, for a file that is to be
    // written as shown. The window's own texts, unless the view shows them otherwise.
    virtual std::string ShownText(std::string_view text) const { return std::string(text); }
};

// True when lowest <= value <= highest; otherwise the user is told in a "提示" box.
bool WithinOrHint(Dialogs& dialogs, long long value, long long lowest, long long highest,
                  const std::string& message);

// True when the file was saved. A failure is told in a "提示" box; a cancel says nothing.
bool SavedOrHint(Dialogs& dialogs, const SavedFile& saved);

} // namespace veltrano

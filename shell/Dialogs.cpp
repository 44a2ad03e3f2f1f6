/*
 * Checks whose true result lets the caller go on; any message is shown before they return false.
 */
#include "shell/Dialogs.h"

namespace veltrano {

bool WithinOrHint(Dialogs& dialogs, long long value, long long lowest, long long highest,
                  const std::string& message) {
    if (value >= lowest && value <= highest)
        return true;
    dialogs.ShowMessage(message, kHintCaption, MessageIcon::None);
    return false;
}

bool SavedOrHint(Dialogs& dialogs, const SavedFile& saved) {
    // A cancel also returns false, so the result alone does not tell it from a failure.
    if (saved.outcome == SavedFile::Outcome::Failed)
        dialogs.ShowMessage("文件未能保存：" + saved.error, kHintCaption, MessageIcon::None);
    return saved.outcome == SavedFile::Outcome::Saved;
}

} // namespace veltrano

#include "shell/Dialogs.h"

namespace veltrano {

bool WithinOrHint(Dialogs& dialogs, long long value, long long lowest, long long highest,
                  const std::string& message) {
    if (value >= lowest && value <= highest)
        return true;
    dialogs.ShowMessage(message, kHintCaption, MessageIcon::None);
    return false;
}

} // namespace veltrano

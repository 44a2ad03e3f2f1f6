#pragma once

#include <string>

namespace veltrano {

enum class MessageIcon { None, Warning };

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
};

// True when lowest <= value <= highest; otherwise the user is told in a "提示" box.
bool WithinOrHint(Dialogs& dialogs, long long value, long long lowest, long long highest,
                  const std::string& message);

} // namespace veltrano

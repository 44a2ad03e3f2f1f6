#pragma once

#include "shell/Dialogs.h"

#include <QPointer>
#include <QWidget>

namespace veltrano {

// Modal message boxes on the screen, centred over the main window once it is known.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* owner = nullptr) : owner_(owner) {}

    void SetOwner(QWidget* owner) { owner_ = owner; }

    void ShowMessage(const std::string& text, const std::string& caption,
                     MessageIcon icon) override;
    // Captioned with the application's title, as the default error box of a desktop program.
    void ShowError(const std::string& text) override;

private:
    QPointer<QWidget> owner_;
};

} // namespace veltrano

#pragma once

#include "shell/Dialogs.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace veltrano {

// Modal message boxes and the standard file dialogs on the screen, centred over the main
// window once it is known. The file dialogs open where the last one was left, for as long as
// the tool runs.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* owner = nullptr);

    void SetOwner(QWidget* owner) { owner_ = owner; }

    void ShowMessage(const std::string& text, const std::string& caption,
                     MessageIcon icon) override;
    // Captioned with the application's title, as the default error box of a desktop program.
    void ShowError(const std::string& text) override;

    OpenedFile OpenFile(const FileChoice& choice, std::size_t mostBytes) override;
    // Through QSaveFile: the file picked is replaced only when everything has been written.
    SavedFile SaveFile(const FileChoice& choice, const FileContent& content) override;

    const QString& LastFolder() const { return lastFolder_; }

private:
    // The file the user picks, or an empty text.
    QString PickFile(const FileChoice& choice, bool forSaving);

    QPointer<QWidget> owner_;
    QString lastFolder_;
};

} // namespace veltrano

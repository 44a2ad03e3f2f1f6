#pragma once

#include "qt/FileFolder.h"
#include "shell/Dialogs.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace veltrano {

// Modal message boxes and the standard file dialogs on the screen, centred over the main
// window once it is known, with the window model's texts in the language in use. The file
// dialogs open in the tool's one file folder (FileFolder), where the last one was left.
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
    std::string ShownText(std::string_view text) const override;

    // The folder of the tool's file dialogs, these and any other window's.
    FileFolder& Folder() { return folder_; }
    const QString& LastFolder() const { return folder_.Path(); }

private:
    // The file the user picks, or an empty text.
    QString PickFile(const FileChoice& choice, bool forSaving);

    QPointer<QWidget> owner_;
    FileFolder folder_;
};

} // namespace veltrano

#include "qt/QtDialogs.h"

#include "qt/QtText.h"
#include "shell/BoundedRead.h"
#include "shell/FormDesign.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QStandardPaths>

namespace veltrano {
namespace {

void ShowModal(QWidget* owner, QMessageBox::Icon icon, const std::string& caption,
               const std::string& text) {
    QMessageBox box(icon, ToQString(caption), ToQString(text), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString NameFilters(const FileChoice& choice) {
    return QStringLiteral("%1 (*.%2);;%3 (*)")
        .arg(ToQString(choice.typeName), ToQString(choice.extension), QStringLiteral("所有文件"));
}

} // namespace

QtDialogs::QtDialogs(QWidget* owner)
    : owner_(owner),
      lastFolder_(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) {}

void QtDialogs::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
    ShowModal(owner_, icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
              caption, text);
}

void QtDialogs::ShowError(const std::string& text) {
    ShowModal(owner_, QMessageBox::Critical, std::string(MainWindowDesign().title), text);
}

QString QtDialogs::PickFile(const FileChoice& choice, bool forSaving) {
    QFileDialog dialog(owner_, ToQString(choice.title), lastFolder_, NameFilters(choice));
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(ToQString(choice.extension));
    if (forSaving && !choice.suggestedName.empty())
        dialog.selectFile(QDir(lastFolder_).filePath(ToQString(choice.suggestedName)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().constFirst();
    lastFolder_ = QFileInfo(path).absolutePath();
    return path;
}

OpenedFile QtDialogs::OpenFile(const FileChoice& choice, std::size_t mostBytes) {
    OpenedFile opened;
    const QString path = PickFile(choice, false);
    if (path.isEmpty())
        return opened;
    // Read as veltrano-cli reads a file: once, within the limit, never waiting for a writer.
    BoundedRead file = ReadFileWithin(QFileInfo(path).filesystemFilePath(), mostBytes);
    switch (file.outcome) {
    case BoundedRead::Outcome::Read:
        opened.outcome = OpenedFile::Outcome::Read;
        opened.content = std::move(file.content);
        break;
    case BoundedRead::Outcome::TooLarge:
        opened.outcome = OpenedFile::Outcome::TooLarge;
        break;
    case BoundedRead::Outcome::NoWriter:
        opened.outcome = OpenedFile::Outcome::Failed;
        opened.error = "这是命名管道，没有程序向它写入";
        break;
    case BoundedRead::Outcome::Failed:
        opened.outcome = OpenedFile::Outcome::Failed;
        opened.error = file.error;
        break;
    }
    return opened;
}

SavedFile QtDialogs::SaveFile(const FileChoice& choice, const FileContent& content) {
    SavedFile saved;
    const QString path = PickFile(choice, true);
    if (path.isEmpty())
        return saved;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        content([&file](std::string_view piece) {
            file.write(piece.data(), static_cast<qint64>(piece.size()));
        });
        if (file.commit()) {
            saved.outcome = SavedFile::Outcome::Saved;
            return saved;
        }
    }
    saved.outcome = SavedFile::Outcome::Failed;
    saved.error =
        ToStdString(QDir::toNativeSeparators(path) + QStringLiteral("：") + file.errorString());
    return saved;
}

} // namespace veltrano

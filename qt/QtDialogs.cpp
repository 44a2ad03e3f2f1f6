/*
 * Shows messages and file pickers as modal Qt dialogs over the owner window, and does the reading
 * and writing for the files picked. OpenFile and SaveFile both get their path from PickFile, which
 * remembers the folder; an empty path means the user cancelled, and the result then goes back as
 * it was constructed. Failures are reported in the returned result, not in a dialog here.
 */
#include "qt/QtDialogs.h"

#include "qt/QtText.h"
#include "qt/Translation.h"
#include "shell/BoundedRead.h"
#include "shell/FormDesign.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>

namespace veltrano {
namespace {

void ShowModal(QWidget* owner, QMessageBox::Icon icon, const std::string& caption,
               const std::string& text) {
    QMessageBox box(icon, veltrano::ShownText(caption), veltrano::ShownText(text), QMessageBox::Ok,
                    owner);
    // Otherwise Qt would guess the format, and text that looks like markup would be rendered
    // instead of shown as it is.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString NameFilters(const FileChoice& choice) {
    // The three texts are filled in by one arg call, so a percent sign in a type name is not taken
    // for a placeholder. The extension comes without its dot: "txt" gives "*.txt".
    return QStringLiteral("%1 (*.%2);;%3 (*)")
        .arg(veltrano::ShownText(choice.typeName), ToQString(choice.extension),
             QCoreApplication::translate("QtDialogs", "所有文件"));
}

} // namespace

QtDialogs::QtDialogs(QWidget* owner) : owner_(owner) {}

void QtDialogs::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
    ShowModal(owner_, icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
              caption, text);
}

void QtDialogs::ShowError(const std::string& text) {
    ShowModal(owner_, QMessageBox::Critical, std::string(MainWindowDesign().title), text);
}

QString QtDialogs::PickFile(const FileChoice& choice, bool forSaving) {
    QFileDialog dialog(owner_, veltrano::ShownText(choice.title), folder_.Path(),
                       NameFilters(choice));
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Added when a name is typed without an extension, so "log" becomes "log.txt" for the
    // extension "txt".
    dialog.setDefaultSuffix(ToQString(choice.extension));
    if (forSaving && !choice.suggestedName.empty())
        dialog.selectFile(folder_.Suggested(veltrano::ShownText(choice.suggestedName)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().constFirst();
    // Reached only after a file was accepted, so cancelling leaves the remembered folder alone.
    folder_.Picked(path);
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
    // The caller sees a plain failure, with a text of its own because this outcome is told apart
    // from the reader's other errors.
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
    // A write that fails (a full disk) must fail the save: QSaveFile would otherwise commit
    // what its buffer got out, a cut-off file, as if it were whole. The buffer is flushed
    // before the commit for the same reason.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        bool written = true;
        // After the first short or failed write the remaining pieces are skipped, and the flag
        // stays false whatever follows.
        content([&file, &written](std::string_view piece) {
            written = written && file.write(piece.data(), static_cast<qint64>(piece.size())) ==
                                     static_cast<qint64>(piece.size());
        });
        // Without a commit QSaveFile drops what it wrote when it is destroyed. A failed open,
        // write, flush or commit all lead to the error below.
        if (written && file.flush() && file.commit()) {
            saved.outcome = SavedFile::Outcome::Saved;
            return saved;
        }
    }
    saved.outcome = SavedFile::Outcome::Failed;
    saved.error = ToStdString(QCoreApplication::translate("QtDialogs", "%1：%2")
                                  .arg(QDir::toNativeSeparators(path), file.errorString()));
    return saved;
}

std::string QtDialogs::ShownText(std::string_view text) const {
    // The qualified name is needed: inside the class, ShownText alone would find this member.
    return ToStdString(veltrano::ShownText(text));
}

} // namespace veltrano

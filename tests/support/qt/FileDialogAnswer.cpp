/*
 * Queues a zero-delay callback before calling `use`; it runs in the event loop of the dialog that
 * `use` opens, records what is shown and then answers it.
 */
#include "support/qt/FileDialogAnswer.h"

#include <QApplication>
#include <QTimer>

namespace veltrano::testing {

SeenFileDialog AnswerFileDialog(const QString& path, const std::function<void()>& use) {
    SeenFileDialog seen;
    QTimer::singleShot(0, [&seen, path] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        seen = {true,
                dialog->windowTitle(),
                dialog->nameFilters(),
                dialog->directory().absolutePath(),
                dialog->selectedFiles(),
                dialog->acceptMode()};
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(path);
        // accept is protected in QFileDialog but public in QDialog; being virtual, it still runs
        // the file dialog's own checks.
        static_cast<QDialog*>(dialog)->accept();
    });
    use();
    return seen;
}

} // namespace veltrano::testing

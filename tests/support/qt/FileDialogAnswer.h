#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include <functional>

namespace veltrano::testing {

// What a file dialog showed when it opened.
struct SeenFileDialog {
    bool shown = false;
    QString caption;
    QStringList filters;
    QString folder;
    QStringList preselected;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
};

// Runs `use`, which opens a modal file dialog; in it `path` is picked (the dialog checks it as
// its own button would), or the dialog is cancelled when `path` is empty.
SeenFileDialog AnswerFileDialog(const QString& path, const std::function<void()>& use);

} // namespace veltrano::testing

/*
 * Keeps the folder that file dialogs start in and moves it only to an existing folder or beside a
 * picked file.
 */
#include "qt/FileFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace veltrano {

FileFolder::FileFolder() : path_(StartFolder()) {}

QString FileFolder::StartFolder() {
    // The documents location is named even where the folder was never made.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void FileFolder::Restore(const QString& folder) {
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        path_ = QDir::cleanPath(folder);
}

// An empty path, as a cancelled dialog gives, leaves the folder alone; "/plans/a/floors.csv" makes
// it "/plans/a".
void FileFolder::Picked(const QString& filePath) {
    if (!filePath.isEmpty())
        path_ = QFileInfo(filePath).absolutePath();
}

QString FileFolder::Suggested(const QString& fileName) const {
    return QDir(path_).filePath(fileName);
}

} // namespace veltrano

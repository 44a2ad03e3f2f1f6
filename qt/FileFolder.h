#pragma once

#include <QString>

namespace veltrano {

// The folder every file dialog of the tool opens in: one for all of them, where the last one
// was left. It starts in the user's documents folder, or in the home folder where there is
// none, so that no dialog proposes a folder that does not exist.
class FileFolder {
public:
    FileFolder();

    // Where the system keeps the user's documents, or the home folder.
    static QString StartFolder();

    const QString& Path() const { return path_; }
    // A folder remembered from an earlier run; ignored when it no longer exists.
    void Restore(const QString& folder);
    // The user picked this file in a dialog: the next dialog opens beside it.
    void Picked(const QString& filePath);
    // A file of that name in the folder, as a dialog proposes it.
    QString Suggested(const QString& fileName) const;

private:
    QString path_;
};

} // namespace veltrano

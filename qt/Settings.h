#pragma once

#include "curves/TimeWindow.h"
#include "qt/Translation.h"

#include <QRect>
#include <QString>

#include <memory>
#include <optional>

class QSettings;

namespace veltrano {

// What the tool remembers from one run to the next: initial values only, taken once at start;
// nothing the window does later depends on them. Each one that is absent or damaged is the
// design's.
struct RememberedSetup {
    Language language = Language::Chinese;
    std::optional<QString> port;    // selected in the port list if listed, never opened
    std::optional<QString> rate;    // "波特率："
    std::optional<QString> address; // "设备ID："
    // Where each window's frame was and the size of what it holds.
    std::optional<QRect> mainWindow;
    std::optional<QRect> curvesWindow;
    TimeWindow::Span curvesSpan = TimeWindow::Span::Minute;
    bool logTimesShown = false; // "显示时间"
    std::optional<QString> fileFolder;
};

// The remembered setup in the platform's place for settings (on Linux
// ~/.config/veltrano/veltrano.conf, on Windows the registry key
// HKEY_CURRENT_USER\Software\veltrano\veltrano), or in a file of its own. A file that cannot be
// read or is damaged gives the design's values and a line on standard error, never a failure; so
// does each value that is not one the tool could have written.
class SettingsStore {
public:
    // Without a file: the platform's place.
    explicit SettingsStore(const QString& iniFile = {});
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    RememberedSetup Load();
    // A failure to write is told on standard error.
    void Save(const RememberedSetup& setup);
    void SaveLanguage(Language language);
    // Forgets everything: the next start is the design's.
    void Forget();
    // Where the settings are kept, as the user would look for them.
    QString Location() const;

private:
    void Complain(const QString& what) const;
    bool Sync();

    std::unique_ptr<QSettings> settings_;
};

} // namespace veltrano

#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <string_view>

class QTranslator;

namespace veltrano {

enum class Language { Chinese, English };

// "zh" and "en", as the command line takes them and the settings keep them.
QString LanguageCode(Language language);
std::optional<Language> LanguageFromCode(const QString& code);

// The window model keeps its designed Chinese texts, which its logic compares; they are
// translated where they are shown. A text the English translation does not know (a value, a
// port name) is shown as it is. In Chinese, every text is shown as it is.
QString ShownText(std::string_view modelText);
// An accessible name of the design, and a column title of the floor grids. Where the same
// Chinese word is said otherwise there (the counter of requests sent is named "读取" like the
// buttons; the narrow column "物理层"), their own translation is taken.
QString ShownAccessibleName(std::string_view modelText);
QString ShownColumnTitle(std::string_view modelText);

// The language of the tool's windows and of Qt's own dialogs and buttons. Chinese is the
// designed one, for which Qt's Chinese translation is loaded (so file dialogs and boxes read
// "保存", "取消", "确定"); English is the tool's translation of the window model's texts, the
// composed ones included, and of the Qt layer's, with Qt's own English. Only the files of the
// language in use are loaded. Widgets follow a change at once: every window is sent
// QEvent::LanguageChange before Use returns.
class Translation {
public:
    explicit Translation(Language language);
    ~Translation();
    Translation(const Translation&) = delete;
    Translation& operator=(const Translation&) = delete;

    Language Current() const { return current_; }
    void Use(Language language);

private:
    Language current_ = Language::Chinese;
    std::unique_ptr<QTranslator> installed_;
};

} // namespace veltrano

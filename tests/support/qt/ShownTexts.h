#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace veltrano::testing {

// True when the text holds a Chinese character or Chinese punctuation (full-width forms
// included), as an English window must not show.
bool HasChinese(const QString& text);

// The texts an English window shows in its own words whatever the language: the language
// item and the name of Chinese in its menu.
bool NamesALanguage(const QString& text);

// Collects texts shown in English that are still Chinese, each with where it was found, and
// writes them out as the entries that would translate them.
class UntranslatedTexts {
public:
    void Check(const QString& text, const QString& where);
    bool Empty() const { return found_.isEmpty(); }
    // One line a text and where it was shown, then the entries for window_model_en.ts.
    QString Report() const;

private:
    QStringList found_;
    QStringList texts_;
};

// Checks every text `window` and its widgets show or tell assistive technology: titles, names,
// descriptions, tool tips, captions, items, grid and log rows, actions, and the whole tree of
// accessible objects; the charts of a curves window with their axes, legends and hover text.
void CheckShownTexts(QWidget& window, UntranslatedTexts& untranslated);

} // namespace veltrano::testing

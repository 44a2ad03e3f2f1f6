#include "support/qt/ShownTexts.h"

#include "qt/LanguageMenu.h"

#include <algorithm>

namespace veltrano::testing {

bool HasChinese(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) ||
               (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFFEF);
    });
}

bool NamesALanguage(const QString& text) {
    return text == LanguageMenu::kItemText || text == QStringLiteral("中文");
}

void UntranslatedTexts::Check(const QString& text, const QString& where) {
    if (!HasChinese(text) || NamesALanguage(text))
        return;
    found_ << QStringLiteral("%1  (%2)").arg(text, where);
    if (!texts_.contains(text))
        texts_ << text;
}

QString UntranslatedTexts::Report() const {
    QString report = found_.join(QLatin1Char('\n'));
    report += QStringLiteral("\n\nEntries to translate (qt/translations/window_model_en.ts, or "
                             "a pattern in qt/ComposedTexts.cpp for a composed text):\n");
    for (const QString& text : texts_)
        report += QStringLiteral("    <message>\n        <source>%1</source>\n        "
                                 "<translation type=\"unfinished\"></translation>\n    "
                                 "</message>\n")
                      .arg(text.toHtmlEscaped());
    return report;
}

} // namespace veltrano::testing

/*
 * Translates the tool's texts to English from two catalogues, its own and the window model's. Load
 * reads both and turns each translated pattern into a regular expression that recognises a
 * finished Chinese text with its values already filled in. A lookup tries the own catalogue first;
 * window texts then go through an exact lookup and, failing that, the patterns. Values found in a
 * matched text are looked up the same way before they are put into the English pattern.
 */
#include "qt/EnglishTranslator.h"

#include "qt/ComposedTexts.h"

#include <algorithm>

namespace veltrano {

namespace {

// A pattern's words: what a text must hold to be matched by it at all.
qsizetype WordsOf(const QString& pattern) {
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    // Punctuation counts too: "%1不是整数" gives 4.
    return QString(pattern).remove(placeholder).size();
}

// The English pattern with each %n replaced by values[n - 1], in one pass, so that a value that
// itself holds "%2" stays as it is.
QString Fill(const QString& english, const QStringList& values) {
    QString text;
    for (qsizetype at = 0; at < english.size(); ++at) {
        const QChar c = english.at(at);
        if (c == QLatin1Char('%') && at + 1 < english.size()) {
            // digitValue is -1 for a non-digit, so a "%" without a matching value is copied as it
            // stands.
            const int number = english.at(at + 1).digitValue();
            if (number >= 1 && number <= values.size()) {
                text += values.at(number - 1);
                ++at;
                continue;
            }
        }
        text += c;
    }
    return text;
}

bool IsAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

} // namespace

bool EnglishTranslator::Load() {
    if (!load(QStringLiteral(":/i18n/window_model_en.qm")) ||
        !own_.load(QStringLiteral(":/i18n/veltrano_en.qm")))
        return false;
    static const QRegularExpression placeholder(QStringLiteral("%([1-9])"));
    patterns_.clear();
    for (const char* source : ComposedTextPatterns()) {
        const QString english = own_.translate(kComposedTextContext, source);
        // A pattern without English is left out, so that it can't match and yield an empty text.
        if (english.isEmpty())
            continue;
        const QString chinese = QString::fromUtf8(source);
        Pattern pattern;
        pattern.english = english;
        pattern.words = WordsOf(chinese);
        QString expression;
        qsizetype from = 0;
        for (auto found = placeholder.globalMatch(chinese); found.hasNext();) {
            const auto match = found.next();
            expression +=
                QRegularExpression::escape(chinese.mid(from, match.capturedStart() - from));
            expression += QStringLiteral("(.*?)");
            // Groups count from left to right, placeholders by number: "%2：%1" gives the order 2,
            // 1.
            pattern.order << match.captured(1).toInt();
            from = match.capturedEnd();
        }
        expression += QRegularExpression::escape(chinese.mid(from));
        // The lazy groups need the anchors: without them a trailing one would match nothing and
        // lose its value.
        pattern.chinese = QRegularExpression(QRegularExpression::anchoredPattern(expression),
                                             QRegularExpression::DotMatchesEverythingOption);
        pattern.chinese.optimize();
        patterns_.push_back(std::move(pattern));
    }
    // The pattern with most words first: "物理层%1：%2“%3”不是整数" before "%1不是整数".
    std::stable_sort(patterns_.begin(), patterns_.end(),
                     [](const Pattern& a, const Pattern& b) { return a.words > b.words; });
    return true;
}

QString EnglishTranslator::translate(const char* context, const char* sourceText,
                                     const char* disambiguation, int n) const {
    if (QString own = own_.translate(context, sourceText, disambiguation, n); !own.isEmpty())
        return own;
    if (qstrcmp(context, kWindowContext) == 0)
        return WindowText(QString::fromUtf8(sourceText));
    return QTranslator::translate(context, sourceText, disambiguation, n);
}

QString EnglishTranslator::WindowText(const QString& text) const {
    // Exact entries come first, so a fixed text is never taken apart by a pattern.
    const QString exact = QTranslator::translate(kWindowContext, text.toUtf8().constData());
    return exact.isEmpty() ? Composed(text) : exact;
}

QString EnglishTranslator::Composed(const QString& text) const {
    // Every pattern has Chinese words: a text without any is a value.
    if (IsAscii(text))
        return {};
    for (const Pattern& pattern : patterns_) {
        const QRegularExpressionMatch match = pattern.chinese.match(text);
        if (!match.hasMatch())
            continue;
        // The placeholders of a pattern must be numbered from 1 without gaps or repeats, as each
        // number less one is an index into this list.
        QStringList values(pattern.order.size());
        for (qsizetype group = 0; group < pattern.order.size(); ++group) {
            const QString value = match.captured(static_cast<int>(group + 1));
            // A value may itself be a window text or a composed one; one without a translation is
            // kept as it is.
            const QString shown = WindowText(value);
            values[pattern.order.at(group) - 1] = shown.isEmpty() ? value : shown;
        }
        return Fill(pattern.english, values);
    }
    // An empty result tells the caller that there is no translation.
    return {};
}

} // namespace veltrano

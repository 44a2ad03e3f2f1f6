#include "qt/Translation.h"

#include "qt/EnglishTranslator.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <string>

namespace veltrano {

namespace {

QString Translated(const char* context, std::string_view text) {
    const std::string key(text);
    return QCoreApplication::translate(context, key.c_str());
}

std::unique_ptr<QTranslator> LoadTranslator(Language language) {
    if (language == Language::English) {
        auto english = std::make_unique<EnglishTranslator>();
        if (english->Load())
            return english;
        std::fputs("veltrano: the English translation is missing; the window stays Chinese\n",
                   stderr);
        return nullptr;
    }
    // Only the base module's translation: the tool uses no other module's dialogs.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QStringLiteral("qtbase_zh_CN"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return qt;
    // Without it Qt's own buttons and dialogs read in English; the window is still Chinese.
    return nullptr;
}

} // namespace

QString LanguageCode(Language language) {
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("zh");
}

std::optional<Language> LanguageFromCode(const QString& code) {
    if (code == QLatin1String("zh"))
        return Language::Chinese;
    if (code == QLatin1String("en"))
        return Language::English;
    return std::nullopt;
}

QString ShownText(std::string_view modelText) {
    return Translated(EnglishTranslator::kWindowContext, modelText);
}

namespace {

// The translation of the place, or else the window's.
QString ShownAt(const char* place, std::string_view modelText) {
    const QString shown = Translated(place, modelText);
    return shown == QString::fromUtf8(modelText.data(), static_cast<qsizetype>(modelText.size()))
               ? ShownText(modelText)
               : shown;
}

} // namespace

QString ShownAccessibleName(std::string_view modelText) {
    return ShownAt(EnglishTranslator::kAccessibleNameContext, modelText);
}

QString ShownColumnTitle(std::string_view modelText) {
    return ShownAt(EnglishTranslator::kColumnTitleContext, modelText);
}

Translation::Translation(Language language) {
    Use(language);
}

Translation::~Translation() {
    if (installed_)
        QCoreApplication::removeTranslator(installed_.get());
}

void Translation::Use(Language language) {
    if (installed_ && language == current_)
        return;
    if (installed_)
        QCoreApplication::removeTranslator(installed_.get());
    installed_ = LoadTranslator(language);
    if (!installed_ && language == Language::English) {
        Use(Language::Chinese);
        return;
    }
    if (installed_)
        QCoreApplication::installTranslator(installed_.get());
    current_ = language;
    // Qt posts the change to every window; the windows are to read in the new language by
    // the time the choice returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

} // namespace veltrano

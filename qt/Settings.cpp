/*
 * Reads and writes the remembered setup through QSettings. On reading, each stored value goes
 * through a parser that gives either a checked value or nothing, and nothing leaves that field of
 * a fresh RememberedSetup as it was built. Saving uses the same keys and the same table of span
 * names. The writing methods end in Sync, which pushes the changes out and tells of a refused
 * write.
 */
#include "qt/Settings.h"

#include "link/ModbusRequest.h"
#include "qt/QtText.h"

#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace veltrano {

namespace {

// The keys, written once.
const QString kLanguageKey = QStringLiteral("language");
const QString kPortKey = QStringLiteral("port/name");
const QString kRateKey = QStringLiteral("port/rate");
const QString kAddressKey = QStringLiteral("device/address");
const QString kMainWindowKey = QStringLiteral("windows/main");
const QString kCurvesWindowKey = QStringLiteral("windows/curves");
const QString kCurvesSpanKey = QStringLiteral("curves/range");
const QString kLogTimesKey = QStringLiteral("log/showTimes");
const QString kFileFolderKey = QStringLiteral("files/folder");

// SpanName and SpanFrom both go through this table. A span left out of it would be saved as an
// empty text, which SpanFrom refuses at the next load.
constexpr std::array<std::pair<TimeWindow::Span, const char*>, 4> kSpanNames{{
    {TimeWindow::Span::Minute, "1min"},
    {TimeWindow::Span::TenMinutes, "10min"},
    {TimeWindow::Span::Hour, "1h"},
    {TimeWindow::Span::All, "all"},
}};

// Room enough for any screen arrangement; beyond it a value is damage.
constexpr int kMostPixels = 100'000;
constexpr int kMostRate = 10'000'000;
constexpr qsizetype kMostNameLength = 256;

// Refuses empty texts, texts over 256 characters and those holding a control character, such as a
// line break.
bool IsPlainText(const QString& text) {
    return !text.isEmpty() && text.size() <= kMostNameLength &&
           std::none_of(text.begin(), text.end(),
                        [](QChar c) { return c.category() == QChar::Other_Control; });
}

// The number must read back as the very text stored: "9600" passes, while "09600" also parses as
// 9600 but is refused.
std::optional<QString> RateFrom(const QVariant& value) {
    bool number = false;
    const QString text = value.toString();
    const int rate = text.toInt(&number);
    if (!number || rate <= 0 || rate > kMostRate || text != QString::number(rate))
        return std::nullopt;
    return text;
}

// The length is checked before the text is converted and parsed. What is kept is the text
// DeviceAddressText gives, not the one that was stored.
std::optional<QString> AddressFrom(const QVariant& value) {
    const QString text = value.toString();
    if (text.size() > kMostNameLength)
        return std::nullopt;
    if (const auto address = DeviceAddressText(ToStdString(text)))
        return ToQString(*address);
    return std::nullopt;
}

std::optional<QRect> GeometryFrom(const QVariant& value) {
    // QSettings gives back a stored QRect as a QRect; text put in its place by hand arrives as
    // another type and is refused.
    if (value.typeId() != QMetaType::QRect)
        return std::nullopt;
    const QRect rect = value.toRect();
    // Both limits are exclusive. Negative positions must pass, since a screen to the left of or
    // above the primary one has them.
    const auto within = [](int pixels) { return pixels > -kMostPixels && pixels < kMostPixels; };
    if (rect.width() <= 0 || rect.height() <= 0 || !within(rect.x()) || !within(rect.y()) ||
        rect.width() >= kMostPixels || rect.height() >= kMostPixels)
        return std::nullopt;
    return rect;
}

// Takes only the two exact words, which are also what a bool variant turns into as text.
// QVariant's own toBool would read a damaged text such as "yes" as true.
std::optional<bool> FlagFrom(const QVariant& value) {
    const QString text = value.toString();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

QString SpanName(TimeWindow::Span span) {
    for (const auto& [known, name] : kSpanNames)
        if (known == span)
            return QString::fromLatin1(name);
    return {};
}

std::optional<TimeWindow::Span> SpanFrom(const QVariant& value) {
    const QString text = value.toString();
    for (const auto& [span, name] : kSpanNames)
        if (text == QLatin1String(name))
            return span;
    return std::nullopt;
}

} // namespace

SettingsStore::SettingsStore(const QString& iniFile)
    : settings_(iniFile.isEmpty() ? std::make_unique<QSettings>(
                                        QSettings::NativeFormat, QSettings::UserScope,
                                        QStringLiteral("veltrano"), QStringLiteral("veltrano"))
                                  : std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

// Defined here because the header only declares QSettings, and the unique_ptr needs the whole type
// to delete it.
SettingsStore::~SettingsStore() = default;

QString SettingsStore::Location() const {
    return settings_->fileName();
}

void SettingsStore::Complain(const QString& what) const {
    std::fprintf(stderr, "veltrano: %s (%s); the design's value is used\n", qPrintable(what),
                 qPrintable(Location()));
}

RememberedSetup SettingsStore::Load() {
    RememberedSetup setup;
    // Reading the keys reads the file, and tells whether it could be read.
    const QStringList keys = settings_->allKeys();
    switch (settings_->status()) {
    case QSettings::NoError:
        break;
    case QSettings::AccessError:
        Complain(QStringLiteral("the settings cannot be read"));
        return setup;
    case QSettings::FormatError:
        Complain(QStringLiteral("the settings are damaged"));
        return setup;
    }

    // Takes the value of `key` where there is one and `parse` accepts it.
    const auto take = [this, &keys](const QString& key, auto parse, auto& into) {
        // A key that is absent, as on a first start, keeps the default without a complaint.
        if (!keys.contains(key))
            return;
        // A refused value is reported by its key and leaves the field untouched, so one damaged
        // setting does not cost the others.
        if (auto parsed = parse(settings_->value(key)))
            into = *parsed;
        else
            Complain(QStringLiteral("the setting %1 is damaged").arg(key));
    };
    take(
        kLanguageKey, [](const QVariant& v) { return LanguageFromCode(v.toString()); },
        setup.language);
    const auto plainText = [](const QVariant& v) -> std::optional<QString> {
        if (IsPlainText(v.toString()))
            return v.toString();
        return std::nullopt;
    };
    take(kPortKey, plainText, setup.port);
    take(kRateKey, RateFrom, setup.rate);
    take(kAddressKey, AddressFrom, setup.address);
    take(kMainWindowKey, GeometryFrom, setup.mainWindow);
    take(kCurvesWindowKey, GeometryFrom, setup.curvesWindow);
    take(kCurvesSpanKey, SpanFrom, setup.curvesSpan);
    take(kLogTimesKey, FlagFrom, setup.logTimesShown);
    take(kFileFolderKey, plainText, setup.fileFolder);
    return setup;
}

void SettingsStore::Save(const RememberedSetup& setup) {
    settings_->setValue(kLanguageKey, LanguageCode(setup.language));
    // An empty optional removes its key; otherwise the value of an earlier save would come back at
    // the next load.
    const auto keep = [this](const QString& key, const auto& value) {
        if (value)
            settings_->setValue(key, *value);
        else
            settings_->remove(key);
    };
    keep(kPortKey, setup.port);
    keep(kRateKey, setup.rate);
    keep(kAddressKey, setup.address);
    keep(kMainWindowKey, setup.mainWindow);
    keep(kCurvesWindowKey, setup.curvesWindow);
    settings_->setValue(kCurvesSpanKey, SpanName(setup.curvesSpan));
    settings_->setValue(kLogTimesKey, setup.logTimesShown);
    keep(kFileFolderKey, setup.fileFolder);
    Sync();
}

// Writes the one key and leaves the other stored settings as they are.
void SettingsStore::SaveLanguage(Language language) {
    settings_->setValue(kLanguageKey, LanguageCode(language));
    Sync();
}

void SettingsStore::Forget() {
    settings_->clear();
    Sync();
}

bool SettingsStore::Sync() {
    // setValue, remove and clear change only what QSettings holds in memory; sync writes it out.
    // The status is read afterwards because it is sync that meets a refused write.
    settings_->sync();
    if (settings_->status() == QSettings::AccessError) {
        std::fprintf(stderr, "veltrano: the settings cannot be written (%s)\n",
                     qPrintable(Location()));
        return false;
    }
    return true;
}

} // namespace veltrano

/*
 * Builds a font at run time by patching an installed one in memory. fc-match names the file, the
 * table directory gives the place of three tables, and the line metrics and family name are
 * overwritten with values of the same size, so the directory's offsets stay valid. A missing file
 * or table, or a failed registration, gives an empty family name.
 */
#include "support/qt/ShortLatinFont.h"

#include <QByteArray>
#include <QFile>
#include <QFontDatabase>
#include <QProcess>
#include <QStringList>

#include <cstdint>

namespace veltrano::testing {

namespace {

std::uint32_t Read32(const QByteArray& font, qsizetype at) {
    std::uint32_t value = 0;
    // Each byte goes through an unsigned type, or one of 0x80 and above could sign-extend over the
    // bytes already shifted in.
    for (qsizetype i = 0; i < 4; ++i)
        value = value << 8 | static_cast<std::uint8_t>(font[at + i]);
    return value;
}

std::uint16_t Read16(const QByteArray& font, qsizetype at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(font[at]) << 8 |
                                      static_cast<std::uint8_t>(font[at + 1]));
}

void Write16(QByteArray& font, qsizetype at, int value) {
    const auto word = static_cast<std::uint16_t>(value);
    font[at] = static_cast<char>(word >> 8);
    font[at + 1] = static_cast<char>(word & 0xFF);
}

// An offset of -1 means the font has no such table; callers test it before writing.
struct Table {
    qsizetype at = -1;
    qsizetype length = 0;
};

// Where a table of the font is, from its table directory.
Table TableOf(const QByteArray& font, const char (&tag)[5]) {
    const int tables = Read16(font, 4);
    for (int i = 0; i < tables; ++i) {
        // Records of 16 bytes follow a 12-byte header: the third is at 12 + 16 * 2 = 44, its
        // offset field at 52 and its length at 56.
        const qsizetype record = 12 + 16 * i;
        if (font.mid(record, 4) == QByteArray(tag))
            return {static_cast<qsizetype>(Read32(font, record + 8)),
                    static_cast<qsizetype>(Read32(font, record + 12))};
    }
    return {};
}

QString DejaVuSansFile() {
    QProcess match;
    match.start(QStringLiteral("fc-match"),
                {QStringLiteral("--format=%{file}"), QStringLiteral("DejaVu Sans")});
    if (!match.waitForFinished(10'000))
        return {};
    const QString file = QString::fromLocal8Bit(match.readAllStandardOutput());
    // fc-match answers with the nearest font when the wanted one is not installed, so the file
    // name decides.
    return file.endsWith(QStringLiteral("DejaVuSans.ttf")) ? file : QString();
}

} // namespace

QString ShortLatinFontFamily() {
    static const QString family = [] {
        QFile file(DejaVuSansFile());
        if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
            return QString();
        QByteArray font = file.readAll();
        const qsizetype hhea = TableOf(font, "hhea").at;
        const qsizetype os2 = TableOf(font, "OS/2").at;
        const Table names = TableOf(font, "name");
        if (hhea < 0 || os2 < 0 || names.at < 0)
            return QString();
        // In units of the em of 2048: as high as the digits (1493) and nothing below the line.
        constexpr int kAscent = 1500;
        constexpr int kDescent = 0;
        // Which set of metrics gives the line height depends on platform and font engine, so both
        // tables get the same values. Descents are signed here and at os2 + 70, but a positive
        // distance at os2 + 76.
        Write16(font, hhea + 4, kAscent);
        Write16(font, hhea + 6, -kDescent);
        Write16(font, hhea + 8, 0);
        Write16(font, os2 + 68, kAscent);
        Write16(font, os2 + 70, -kDescent);
        Write16(font, os2 + 72, 0);
        Write16(font, os2 + 74, kAscent);
        Write16(font, os2 + 76, kDescent);
        // A name of its own, of the same length, in the name table's Mac (single byte) and
        // Windows (UTF-16, big endian) strings.
        const QString from = QStringLiteral("DejaVu Sans");
        const QString to = QStringLiteral("Short Latin");
        QByteArray fromWide;
        QByteArray toWide;
        // Both names have 11 characters, so one index serves both and the wide forms are 22 bytes
        // each.
        for (qsizetype i = 0; i < from.size(); ++i) {
            fromWide.append('\0').append(from.at(i).toLatin1());
            toWide.append('\0').append(to.at(i).toLatin1());
        }
        QByteArray nameTable = font.mid(names.at, names.length);
        nameTable.replace(from.toLatin1(), to.toLatin1()).replace(fromWide, toWide);
        font.replace(names.at, names.length, nameTable);
        const int id = QFontDatabase::addApplicationFontFromData(font);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        return families.contains(to) ? to : QString();
    }();
    return family;
}

} // namespace veltrano::testing

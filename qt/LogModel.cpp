/*
 * Turns the memo's frame log into list rows of at most bytesPerRow_ bytes each, composing the text
 * on demand instead of storing it. rowMarks_ holds the first row of every kRowMarkStride-th line,
 * so a search between lines and rows counts only from the nearest mark before. lines_ and rows_
 * describe the layout the views have been told of: Relayout rebuilds it, Appended extends it by
 * one line and Cleared empties it. The place found last is remembered, which makes asking for rows
 * in order cheap.
 */
#include "qt/LogModel.h"

#include "qt/QtText.h"
#include "shell/Controls.h"

#include <QPointer>

#include <algorithm>

namespace veltrano {

namespace {

// Characters of a line's text: the prefix, then two digits and a blank a byte.
qsizetype TextLength(const FrameLog& log, std::size_t line, bool withTime,
                     const LogModel::Prefixes& prefixes) {
    // The callers size their buffer by this sum and WriteLine fills it without checking bounds, so
    // both must count alike. A frame of 5 bytes adds 15 characters, the blank after its last byte
    // included.
    const qsizetype time =
        withTime ? static_cast<qsizetype>(kLogTimeLength + kLogTimeSeparator.size()) : 0;
    return time + prefixes[static_cast<std::size_t>(log.Direction(line))].size() +
           3 * static_cast<qsizetype>(log.FrameSize(line));
}

// Writes the line's text at `out` and returns where it ends.
QChar* WriteLine(const FrameLog& log, std::size_t line, LogTimeFormatter* formatTime,
                 const LogModel::Prefixes& prefixes, QChar* out) {
    // A null formatter leaves the time out, just as TextLength does without withTime.
    if (formatTime != nullptr) {
        for (const char c : (*formatTime)(log.Time(line)))
            *out++ = QLatin1Char(c);
        for (const char c : kLogTimeSeparator)
            *out++ = QLatin1Char(c);
    }
    const QString& prefix = prefixes[static_cast<std::size_t>(log.Direction(line))];
    out = std::copy(prefix.begin(), prefix.end(), out);
    // The shift takes the high half of the byte and the mask the low one: 0x3F gives "3", "F" and
    // a blank.
    log.ForEachByte(line, [&out](std::uint8_t byte) {
        *out++ = QLatin1Char(kUpperHexDigits[byte >> 4]);
        *out++ = QLatin1Char(kUpperHexDigits[byte & 0x0F]);
        *out++ = QLatin1Char(' ');
    });
    return out;
}

} // namespace

// The prefixes are looked up by a line's direction as a number, so their order here must follow
// the values of Traffic.
LogModel::LogModel(Memo& memo, QObject* parent)
    : QAbstractListModel(parent), memo_(memo), prefixes_{ToQString(PrefixOf(Traffic::Sent)),
                                                         ToQString(PrefixOf(Traffic::Received))} {
    // The window's model may outlive the view.
    memo.LineAppended.Connect([self = QPointer<LogModel>(this)] {
        if (self)
            self->Appended();
    });
    memo.Cleared.Connect([self = QPointer<LogModel>(this)] {
        if (self)
            self->Cleared();
    });
    // The memo may already hold lines; they are laid out here, and later ones arrive through the
    // signals.
    beginResetModel();
    Relayout();
    endResetModel();
}

// Rounds up: at 16 bytes a row, a frame of 33 bytes takes (33 + 15) / 16 = 3 rows. An empty frame
// still takes one.
int LogModel::RowsFor(std::size_t line) const {
    const auto size = static_cast<int>(memo_.Log().FrameSize(line));
    return std::max(1, (size + bytesPerRow_ - 1) / bytesPerRow_);
}

int LogModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

std::size_t LogModel::LineOfRow(int row) const {
    return PlaceOfRow(row).line;
}

int LogModel::FirstRowOfLine(std::size_t line) const {
    int row = rowMarks_.at(line / kRowMarkStride);
    for (std::size_t before = line - line % kRowMarkStride; before < line; ++before)
        row += RowsFor(before);
    return row;
}

// Tries the line found last and the one after it before searching the marks. The row must lie in
// the current layout, which must have at least one line.
LogModel::RowPlace LogModel::PlaceOfRow(int row) const {
    if (foundLine_ < lines_ && row >= foundFirstRow_) {
        const int next = foundFirstRow_ + RowsFor(foundLine_);
        if (row < next)
            return {foundLine_, row - foundFirstRow_};
        if (foundLine_ + 1 < lines_ && row < next + RowsFor(foundLine_ + 1)) {
            foundFirstRow_ = next;
            return {++foundLine_, row - next};
        }
    }
    // The mark before the first one beyond the row is where to start: with marks 0, 120 and 260,
    // row 130 starts at mark 1. The first mark is 0, so one is found for any row of a log that has
    // lines.
    const auto after = std::upper_bound(rowMarks_.begin(), rowMarks_.end(), row);
    std::size_t line = static_cast<std::size_t>(after - rowMarks_.begin() - 1) * kRowMarkStride;
    int first = *(after - 1);
    for (;;) {
        const int rows = RowsFor(line);
        if (row < first + rows || line + 1 >= lines_)
            break;
        first += rows;
        ++line;
    }
    foundLine_ = line;
    foundFirstRow_ = first;
    return {line, row - first};
}

QString LogModel::RowText(std::size_t line, int part) const {
    const FrameLog& log = memo_.Log();
    // At 16 bytes a row, part 2 begins at byte 32. Only part 0 carries the prefix and the time.
    const auto first = static_cast<std::size_t>(part) * static_cast<std::size_t>(bytesPerRow_);
    const TMybuf bytes = log.Bytes(line, first, static_cast<std::size_t>(bytesPerRow_));
    if (part > 0)
        return ToQString(FormatLogLine({}, bytes));
    QString text = prefixes_[static_cast<std::size_t>(log.Direction(line))] +
                   ToQString(FormatLogLine({}, bytes));
    if (timesShown_)
        text.prepend(ToQString(FormatLogTime(log.Time(line)) + std::string(kLogTimeSeparator)));
    return text;
}

QString LogModel::LineText(std::size_t line) const {
    QString text;
    text.resize(TextLength(memo_.Log(), line, timesShown_, prefixes_));
    LogTimeFormatter formatTime;
    WriteLine(memo_.Log(), line, timesShown_ ? &formatTime : nullptr, prefixes_, text.data());
    return text;
}

// Both ends of a range are included. The first pass adds up the lengths, so that the text is
// allocated once and then written in place.
QString LogModel::LinesText(const std::vector<std::pair<std::size_t, std::size_t>>& ranges) const {
    const FrameLog& log = memo_.Log();
    qsizetype length = 0;
    for (const auto& [first, last] : ranges)
        for (std::size_t line = first; line <= last; ++line)
            length += TextLength(log, line, timesShown_, prefixes_) + 1;
    QString text;
    if (length == 0)
        return text;
    // Each line was counted with a line break, but the last has none: lines of 10, 20 and 5
    // characters give 38 - 1 = 37.
    text.resize(length - 1);
    LogTimeFormatter formatTime;
    QChar* out = text.data();
    QChar* const end = out + text.size();
    for (const auto& [first, last] : ranges)
        for (std::size_t line = first; line <= last; ++line) {
            out = WriteLine(log, line, timesShown_ ? &formatTime : nullptr, prefixes_, out);
            if (out != end)
                *out++ = QLatin1Char('\n');
        }
    return text;
}

QVariant LogModel::data(const QModelIndex& index, int role) const {
    // Other roles are turned away before the row has to be searched for.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole && role != ContinuationRole)
        return {};
    if (!index.isValid() || index.row() >= rows_)
        return {};
    const auto [line, part] = PlaceOfRow(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return RowText(line, part);
    // Assistive technology reads each line whole, once, at its first row.
    case Qt::AccessibleTextRole:
        return part == 0 ? LineText(line) : QString();
    default:
        return part > 0;
    }
}

// Changes the row count without telling the views, so callers put it between beginResetModel and
// endResetModel.
void LogModel::Relayout() {
    lines_ = memo_.LineCount();
    rowMarks_.clear();
    rowMarks_.reserve(lines_ / kRowMarkStride + 1);
    rows_ = 0;
    for (std::size_t line = 0; line < lines_; ++line) {
        if (line % kRowMarkStride == 0)
            rowMarks_.push_back(rows_);
        rows_ += RowsFor(line);
    }
    foundLine_ = 0;
    foundFirstRow_ = 0;
}

void LogModel::SetBytesPerRow(int bytes) {
    bytes = std::max(1, bytes);
    // The same width still needs a new layout when the memo's line count is not the one laid out.
    if (bytes == bytesPerRow_ && lines_ == memo_.LineCount())
        return;
    beginResetModel();
    bytesPerRow_ = bytes;
    Relayout();
    endResetModel();
}

void LogModel::SetTimesShown(bool shown) {
    if (shown == timesShown_)
        return;
    timesShown_ = shown;
    // Rows are counted by bytes alone, so showing times changes texts but moves no row, and no
    // reset is needed. An empty model has no last row to name.
    if (rows_ > 0)
        emit dataChanged(index(0), index(rows_ - 1));
}

void LogModel::SetPrefixes(Prefixes prefixes) {
    if (prefixes == prefixes_)
        return;
    prefixes_ = std::move(prefixes);
    if (rows_ > 0)
        emit dataChanged(index(0), index(rows_ - 1));
}

void LogModel::Appended() {
    // The memo already holds the new line when it signals, so it is the last one.
    const std::size_t line = memo_.LineCount() - 1;
    const int rows = RowsFor(line);
    // Both ends are included: 3 new rows after 10 are rows 10 to 12.
    beginInsertRows({}, rows_, rows_ + rows - 1);
    // The mark is the line's first row, so it is taken before rows_ grows.
    if (line % kRowMarkStride == 0)
        rowMarks_.push_back(rows_);
    lines_ = line + 1;
    rows_ += rows;
    endInsertRows();
}

void LogModel::Cleared() {
    beginResetModel();
    // Swapping with an empty vector gives the memory back, which clear() would keep.
    std::vector<int>().swap(rowMarks_);
    lines_ = 0;
    rows_ = 0;
    foundLine_ = 0;
    foundFirstRow_ = 0;
    endResetModel();
}

} // namespace veltrano

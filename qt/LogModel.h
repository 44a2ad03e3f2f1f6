#pragma once

#include <QAbstractListModel>

#include <array>
#include <cstdint>
#include <vector>

namespace veltrano {

class Memo;

// The traffic log's lines as rows of a list. A line longer than the view is wide goes on over
// further rows, as a text widget would wrap it; those rows are indented under the bytes. With
// the times shown, a line's first row starts with its time.
// Nothing is kept per line: where the rows of every kRowMarkStride-th line start is enough to
// find any row, and the texts are made for the rows on the screen only.
class LogModel : public QAbstractListModel {
    Q_OBJECT

public:
    // True on the rows that continue a line.
    static constexpr int ContinuationRole = Qt::UserRole + 1;

    // What stands before a sent and a received frame's bytes, in the order of Traffic.
    using Prefixes = std::array<QString, 2>;

    // The prefixes are the model's until SetPrefixes.
    explicit LogModel(Memo& memo, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // How many bytes one row shows; the rows are laid out anew when it changes.
    void SetBytesPerRow(int bytes);
    void SetTimesShown(bool shown);
    bool TimesShown() const { return timesShown_; }
    // The prefixes as shown, in the language in use.
    void SetPrefixes(Prefixes prefixes);
    const Prefixes& ShownPrefixes() const { return prefixes_; }

    std::size_t LineCount() const { return lines_; }
    std::size_t LineOfRow(int row) const;
    // The rows a line is shown on, the first and the last.
    int FirstRowOfLine(std::size_t line) const;
    int LastRowOfLine(std::size_t line) const { return FirstRowOfLine(line) + RowsFor(line) - 1; }
    // A line's text as the view shows it, whole: with its time while the times are shown.
    QString LineText(std::size_t line) const;
    // The lines from `first` to `last`, one a line of text, without a line end after the last.
    // Made in one piece of exactly the size needed, so copying a week of log takes the memory
    // of its text once.
    QString LinesText(const std::vector<std::pair<std::size_t, std::size_t>>& ranges) const;

private:
    // A row as the `part`-th row of its line.
    struct RowPlace {
        std::size_t line;
        int part;
    };
    RowPlace PlaceOfRow(int row) const;

    void Appended();
    void Cleared();
    void Relayout();
    int RowsFor(std::size_t line) const;
    QString RowText(std::size_t line, int part) const;

    static constexpr std::size_t kRowMarkStride = 32;

    const Memo& memo_;
    int bytesPerRow_ = 16;
    bool timesShown_ = false;
    Prefixes prefixes_;
    // The lines and rows the view has been told of: while a line is being inserted the log
    // already holds it.
    std::size_t lines_ = 0;
    int rows_ = 0;
    // rowMarks_[k]: the first row of line k * kRowMarkStride.
    std::vector<int> rowMarks_;
    // The last line found for a row: the rows on the screen are asked for in turn.
    mutable std::size_t foundLine_ = 0;
    mutable int foundFirstRow_ = 0;
};

} // namespace veltrano

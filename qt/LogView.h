#pragma once

#include <QAbstractListModel>
#include <QTableView>

#include <cstdint>
#include <vector>

namespace veltrano {

class Memo;
class TForm1;

// The traffic log's lines as rows of a list. A line longer than the view is wide goes on over
// further rows, as a text widget would wrap it; those rows are indented under the bytes.
// Nothing is kept per row but where each line's rows start: the texts are made for the rows
// on the screen only.
class LogModel : public QAbstractListModel {
    Q_OBJECT

public:
    // True on the rows that continue a line.
    static constexpr int ContinuationRole = Qt::UserRole + 1;

    explicit LogModel(Memo& memo, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // How many bytes one row shows; the rows are laid out anew when it changes.
    void SetBytesPerRow(int bytes);

    std::size_t LineOfRow(int row) const;

private:
    void Appended();
    void Cleared();
    int RowsFor(std::size_t line) const;
    int TotalRows() const;

    const Memo& memo_;
    int bytesPerRow_ = 16;
    // firstRows_[i]: the row line i starts at.
    std::vector<std::uint32_t> firstRows_;
};

class LogView : public QTableView {
    Q_OBJECT

public:
    LogView(Memo& memo, TForm1& form, QWidget* parent = nullptr);

    // The selected lines, each once and whole, oldest first, one a line of text.
    QString SelectedText() const;
    void CopySelection() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitRowsToWidth();

    Memo& memo_;
    TForm1& form_;
    LogModel model_;
    // The newest line stays in view while the user is at the bottom; reading further up, the
    // view stays where it is.
    bool followNewest_ = true;
    bool followPending_ = false;
};

} // namespace veltrano

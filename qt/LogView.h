#pragma once

#include "qt/LogModel.h"

#include <QAbstractItemView>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace veltrano {

class Memo;
class TForm1;

// The traffic log on the screen: one column of rows of one height, laid out by arithmetic, so
// that a week of log costs nothing per row to show or to add to (an item view with a header
// would keep and recount the height of every row). That height is the one the rows' texts are
// drawn in, measured in every font they fall back to. The scroll bar appears once the lines no
// longer fit. The context menu copies, selects all, shows the lines' times and holds the
// commands of the window model (saving the log). Laid out anew (other times, another width,
// another font), the log keeps its selected lines and the line at the top of the view.
class LogView : public QAbstractItemView {
    Q_OBJECT

public:
    LogView(Memo& memo, TForm1& form, QWidget* parent = nullptr);

    // The selected lines, each once and whole, oldest first, one a line of text; with their
    // times while the times are shown.
    QString SelectedText() const;
    void CopySelection() const;

    bool TimesShown() const { return model_.TimesShown(); }
    void SetTimesShown(bool shown);

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    // Typing on the log searches nothing: a search by text would format a week of lines.
    void keyboardSearch(const QString&) override {}

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex&) const override { return false; }
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;

    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The language's prefixes, another font: the rows are laid out anew.
    void changeEvent(QEvent* event) override;

private:
    // Where the user is in the log, by lines, which outlast a new layout of the rows.
    struct Place {
        std::vector<std::pair<std::size_t, std::size_t>> selectedLines;
        std::size_t topLine = 0;
        std::optional<std::size_t> currentLine;
        bool atBottom = true;
    };

    int RowHeight() const { return rowHeight_; }
    int MeasureRowHeight() const;
    int RowsOnScreen() const;
    // The row at a height in the viewport, also above or below it; may lie outside the log.
    int RowAt(int y) const;
    // The part of the viewport that rows `first` to `last` are drawn on.
    QRect RowsRect(int first, int last) const;
    // The selected lines, each range once, oldest first.
    std::vector<std::pair<std::size_t, std::size_t>> SelectedLines() const;
    Place CurrentPlace() const;
    void GoBackTo(const Place& place);
    void FitRowsToWidth();

    Memo& memo_;
    TForm1& form_;
    LogModel model_;
    int rowHeight_ = 1;
    // The newest line stays in view while the user is at the bottom; reading further up, the
    // view stays where it is.
    bool followNewest_ = true;
};

} // namespace veltrano

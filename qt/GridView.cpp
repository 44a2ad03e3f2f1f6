/*
 * Shows a Grid model as a table and passes clicks and menu commands back through the form's
 * RunEvent. The constructor connects to the model's three signals and then fills the table once;
 * after that, Changed compares every cell, while CellChanged and CellMarkChanged touch one. The
 * model names a cell by column, then row, and Qt's table by row, then column, so both the order
 * and the row number shift at each crossing. Table items are made only for cells that have text or
 * a mark.
 */
#include "qt/GridView.h"

#include "qt/QtText.h"
#include "qt/Translation.h"
#include "shell/Unit1.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>

#include <algorithm>

namespace veltrano {

// A soft red, as spreadsheets mark cells that differ; the text stays readable on it.
const QColor GridView::kMarkedCellColor(255, 199, 206);

QString GridView::MarkedCellText() {
    return tr("与楼层表不同");
}

GridView::GridView(Grid& grid, TForm1& form, QWidget* parent)
    : QTableWidget(0, grid.ColumnCount(), parent), grid_(grid), form_(form) {
    const auto& design = grid.Design();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The style's own minimum could be larger than the designed row height and would then win over
    // it.
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(design.rowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setFixedHeight(design.rowHeight);
    for (int column = 0; column < columnCount(); ++column)
        setColumnWidth(column, design.columns[static_cast<std::size_t>(column)].width);

    // A click on table row 4 reaches the model as row 5; a click on a title, below, as row 0.
    connect(this, &QTableWidget::cellClicked, this, [&grid, &form](int row, int column) {
        form.RunEvent([&grid, row, column] { grid.ClickCell(column, row + 1); });
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [&grid, &form](int column) {
        form.RunEvent([&grid, column] { grid.ClickCell(column, 0); });
    });

    // The model may signal after this view is gone; the guarded pointer is null by then and
    // nothing happens.
    grid.Changed.Connect([self = QPointer<GridView>(this)] {
        if (self)
            self->Follow();
    });
    grid.CellChanged.Connect([self = QPointer<GridView>(this)](int column, int row) {
        if (self)
            self->FollowCell(column, row);
    });
    grid.CellMarkChanged.Connect([self = QPointer<GridView>(this)](int column, int row) {
        if (self)
            self->FollowMark(column, row);
    });
    Follow();
}

void GridView::contextMenuEvent(QContextMenuEvent* event) {
    const auto& commands = grid_.ContextCommands();
    if (commands.empty())
        return;
    QMenu menu(this);
    for (std::size_t index = 0; index < commands.size(); ++index)
        menu.addAction(ShownText(commands[index].caption))->setData(static_cast<int>(index));
    // The command runs once the menu has closed, so a dialog it opens is not under the menu.
    const QAction* chosen = menu.exec(event->globalPos());
    if (chosen == nullptr)
        return;
    // The action carries only the command's index. The command is looked up again when the event
    // runs, and at() throws if the list has become shorter meanwhile.
    const auto index = static_cast<std::size_t>(chosen->data().toInt());
    form_.RunEvent([this, index] { grid_.ContextCommands().at(index).onClick(); });
}

// A marked cell needs an item to carry the colour, even with no text. An unmarked one without an
// item has nothing to clear, so none is made. Null variants take both roles off again.
void GridView::FollowMark(int column, int row) {
    if (row == 0)
        return;
    const bool marked = grid_.CellMarked(column, row);
    QTableWidgetItem* cell = marked ? CellItem(row - 1, column) : item(row - 1, column);
    if (cell == nullptr)
        return;
    cell->setData(Qt::BackgroundRole, marked ? QVariant(kMarkedCellColor) : QVariant());
    cell->setData(Qt::AccessibleDescriptionRole, marked ? QVariant(MarkedCellText()) : QVariant());
}

// A table of a hundred floors is written cell by cell: each write touches its own cell only.
void GridView::FollowCell(int column, int row) {
    if (row == 0)
        SetHeader(column, ShownColumnTitle(grid_.Cell(column, row)));
    else
        SetCell(row - 1, column, ToQString(grid_.Cell(column, row)));
}

void GridView::changeEvent(QEvent* event) {
    QTableWidget::changeEvent(event);
    // Titles and the description of marked cells are put into words when they are set, so a new
    // language needs them set again.
    if (event->type() == QEvent::LanguageChange)
        Follow();
}

// The row count changed: every cell is compared, which leaves the selection alone.
void GridView::Follow() {
    // A model of 11 rows gives 10 table rows. An empty model gives 0, not -1, and blank titles.
    const int modelRows = grid_.RowCount();
    if (rowCount() != std::max(modelRows - 1, 0))
        setRowCount(std::max(modelRows - 1, 0));
    for (int column = 0; column < columnCount(); ++column) {
        SetHeader(column, modelRows > 0 ? ShownColumnTitle(grid_.Cell(column, 0)) : QString());
        for (int row = 1; row < modelRows; ++row) {
            SetCell(row - 1, column, ToQString(grid_.Cell(column, row)));
            FollowMark(column, row);
        }
    }
}

void GridView::SetHeader(int column, const QString& text) {
    QTableWidgetItem* header = horizontalHeaderItem(column);
    if (header == nullptr) {
        setHorizontalHeaderItem(column, new QTableWidgetItem(text));
        return;
    }
    if (header->text() != text)
        header->setText(text);
}

// Makes the item on first need; its flags leave out editing.
QTableWidgetItem* GridView::CellItem(int row, int column) {
    QTableWidgetItem* cell = item(row, column);
    if (cell == nullptr) {
        cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        setItem(row, column, cell);
    }
    return cell;
}

// Empty text clears an existing item but never makes one, so blank cells stay without.
void GridView::SetCell(int row, int column, const QString& text) {
    QTableWidgetItem* cell = text.isEmpty() ? item(row, column) : CellItem(row, column);
    if (cell != nullptr && cell->text() != text)
        cell->setText(text);
}

} // namespace veltrano

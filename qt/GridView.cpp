#include "qt/GridView.h"

#include "qt/QtText.h"
#include "shell/Unit1.h"

#include <QHeaderView>
#include <QPointer>

#include <algorithm>

namespace veltrano {

GridView::GridView(Grid& grid, TForm1& form, QWidget* parent)
    : QTableWidget(0, grid.ColumnCount(), parent), grid_(grid) {
    const auto& design = grid.Design();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(design.rowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setFixedHeight(design.rowHeight);
    for (int column = 0; column < columnCount(); ++column)
        setColumnWidth(column, design.columns[static_cast<std::size_t>(column)].width);

    connect(this, &QTableWidget::cellClicked, this, [&grid, &form](int row, int column) {
        form.RunEvent([&grid, row, column] { grid.ClickCell(column, row + 1); });
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [&grid, &form](int column) {
        form.RunEvent([&grid, column] { grid.ClickCell(column, 0); });
    });

    grid.Changed.Connect([self = QPointer<GridView>(this)] {
        if (self)
            self->Follow();
    });
    grid.CellChanged.Connect([self = QPointer<GridView>(this)](int column, int row) {
        if (self)
            self->FollowCell(column, row);
    });
    Follow();
}

// A table of a hundred floors is written cell by cell: each write touches its own cell only.
void GridView::FollowCell(int column, int row) {
    const QString text = ToQString(grid_.Cell(column, row));
    if (row == 0)
        SetHeader(column, text);
    else
        SetCell(row - 1, column, text);
}

// The row count changed: every cell is compared, which leaves the selection alone.
void GridView::Follow() {
    const int modelRows = grid_.RowCount();
    if (rowCount() != std::max(modelRows - 1, 0))
        setRowCount(std::max(modelRows - 1, 0));
    for (int column = 0; column < columnCount(); ++column) {
        SetHeader(column, modelRows > 0 ? ToQString(grid_.Cell(column, 0)) : QString());
        for (int row = 1; row < modelRows; ++row)
            SetCell(row - 1, column, ToQString(grid_.Cell(column, row)));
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

void GridView::SetCell(int row, int column, const QString& text) {
    QTableWidgetItem* cell = item(row, column);
    if (cell == nullptr) {
        if (text.isEmpty())
            return;
        cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        setItem(row, column, cell);
    }
    if (cell->text() != text)
        cell->setText(text);
}

} // namespace veltrano

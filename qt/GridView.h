#pragma once

#include <QTableWidget>

namespace veltrano {

class Grid;
class TForm1;

// A string grid with its fixed first row shown as the column header: model row 0 is the
// header, model row r + 1 is table row r. Rows are picked whole and never edited in place.
// A marked cell has a coloured background, and assistive technology reads MarkedCellText() as
// its description. The context menu holds the commands the features offer on the grid. The
// column titles and the commands are shown in the language in use.
class GridView : public QTableWidget {
    Q_OBJECT

public:
    static const QColor kMarkedCellColor;
    static QString MarkedCellText();

    GridView(Grid& grid, TForm1& form, QWidget* parent = nullptr);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Follow();
    void FollowCell(int column, int row);
    void FollowMark(int column, int row);
    void SetHeader(int column, const QString& text);
    void SetCell(int row, int column, const QString& text);
    QTableWidgetItem* CellItem(int row, int column);

    Grid& grid_;
    TForm1& form_;
};

} // namespace veltrano

#pragma once

#include <QTableWidget>

namespace veltrano {

class Grid;
class TForm1;

// A string grid with its fixed first row shown as the column header: model row 0 is the
// header, model row r + 1 is table row r. Rows are picked whole and never edited in place.
class GridView : public QTableWidget {
    Q_OBJECT

public:
    GridView(Grid& grid, TForm1& form, QWidget* parent = nullptr);

private:
    void Follow();
    void FollowCell(int column, int row);
    void SetHeader(int column, const QString& text);
    void SetCell(int row, int column, const QString& text);

    Grid& grid_;
};

} // namespace veltrano

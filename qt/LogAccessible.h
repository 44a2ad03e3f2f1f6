#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace veltrano {

class LogView;

// What assistive technology reads of the traffic log: a list of its rows, one column wide,
// each row a cell named by its text; a line that wraps is read whole at its first row. Cells
// are made when they are asked for, so a week of log costs nothing until somebody reads it.
class LogAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit LogAccessible(LogView* view);
    ~LogAccessible() override;

    // Makes LogAccessible the interface of every LogView; once for the whole program.
    static void Install();

    QAccessible::Role role() const override { return QAccessible::List; }
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return selectedCellCount(); }
    int columnCount() const override { return 1; }
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    LogView* View() const;
    void ForgetCells();

    mutable QHash<int, QAccessible::Id> cells_;
};

} // namespace veltrano

/*
 * Presents the log's rows to assistive technology as a one-column list, reading text, place and
 * selection from the LogView and its model when asked. The installed factory makes a LogAccessible
 * for a LogView, which in turn makes a row interface at the first request and registers it with
 * Qt, keeping the id in cells_ under the row number. A row interface holds just the view and its
 * number, so it stays right while lines are appended and has to be dropped when the rows are laid
 * out anew.
 */
#include "qt/LogAccessible.h"

#include "qt/LogView.h"

#include <QItemSelectionModel>
#include <QWidget>
#include <QWindow>

namespace veltrano {

namespace {

// One row of the log.
class LogRowAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    LogRowAccessible(LogView* view, int row) : view_(view), row_(row) {}

    // view_ turns null when the view is destroyed, and a row past the end, as after the log was
    // cleared, is invalid too.
    bool isValid() const override { return view_ && row_ < view_->model()->rowCount(); }
    // A row has no QObject behind it; Qt reaches it by its registered id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(view_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    // The model gives the whole line as accessible text at its first row and nothing at the rows
    // that continue it. Those fall back to the text they display, so each row still has a name.
    QString text(QAccessible::Text type) const override {
        if (!isValid() || type != QAccessible::Name)
            return {};
        const QModelIndex index = Index();
        const QString whole = index.data(Qt::AccessibleTextRole).toString();
        return whole.isEmpty() ? index.data(Qt::DisplayRole).toString() : whole;
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect shown = view_->visualRect(Index());
        // visualRect is relative to the viewport, while accessibility works in screen coordinates.
        return QRect(view_->viewport()->mapToGlobal(shown.topLeft()), shown.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.selectable = true;
        state.multiSelectable = true;
        state.selected = isSelected();
        const QRect shown = view_->visualRect(Index());
        // The rectangle of a row scrolled out of view does not meet the viewport's.
        state.invisible = state.offscreen = !view_->viewport()->rect().intersects(shown);
        return state;
    }
    // The cast must come before the pointer becomes void*: the class has two bases, and the cell
    // interface lies at another address than the object's start.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override {
        return isValid() && view_->selectionModel()->isSelected(Index());
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QModelIndex Index() const { return view_->model()->index(row_, 0); }

    QPointer<LogView> view_;
    int row_;
};

// Returning null lets Qt go on to its other factories, so widgets of other classes keep their
// usual interface.
QAccessibleInterface* MakeLogAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(LogView::staticMetaObject.className()))
        if (auto* view = qobject_cast<LogView*>(object))
            return new LogAccessible(view);
    return nullptr;
}

} // namespace

LogAccessible::LogAccessible(LogView* view) : QAccessibleWidget(view, QAccessible::List) {}

LogAccessible::~LogAccessible() {
    ForgetCells();
}

void LogAccessible::Install() {
    // A static local is initialised once, so calling Install again adds no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(MakeLogAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

LogView* LogAccessible::View() const {
    return static_cast<LogView*>(widget());
}

// Deleting by id destroys the interface and takes it out of Qt's cache as well, so no stale id can
// still lead to a row.
void LogAccessible::ForgetCells() {
    for (const QAccessible::Id id : std::as_const(cells_))
        QAccessible::deleteAccessibleInterface(id);
    cells_.clear();
}

int LogAccessible::rowCount() const {
    return View()->model()->rowCount();
}

int LogAccessible::childCount() const {
    return rowCount();
}

// Gives the same interface for a row each time until ForgetCells. Any column but 0 and any row
// outside the log give null. The method is const although it fills cells_, which is mutable for
// that.
QAccessibleInterface* LogAccessible::cellAt(int row, int column) const {
    if (column != 0 || row < 0 || row >= rowCount())
        return nullptr;
    if (const auto known = cells_.constFind(row); known != cells_.constEnd())
        return QAccessible::accessibleInterface(*known);
    auto* cell = new LogRowAccessible(View(), row);
    // Registering hands the cell to Qt's cache; from then on it is destroyed through its id.
    cells_.insert(row, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

QAccessibleInterface* LogAccessible::child(int index) const {
    return cellAt(index, 0);
}

// The cast gives null for null or for an interface of another kind, and the parent check rules out
// rows of another log; both give -1.
int LogAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* cell = dynamic_cast<const LogRowAccessible*>(child);
    return cell != nullptr && cell->parent() == this ? cell->rowIndex() : -1;
}

// The point comes in screen coordinates; where no row lies under it the result is null.
QAccessibleInterface* LogAccessible::childAt(int x, int y) const {
    const QPoint inView = View()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = View()->indexAt(inView);
    return index.isValid() ? cellAt(index.row(), 0) : nullptr;
}

void* LogAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The table interface is this class's own second base, which QAccessibleWidget does not know
    // of.
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

// Counted from the selection's ranges: a whole week selected is one range.
int LogAccessible::selectedCellCount() const {
    // With one column, a range's height is its number of cells: rows 3 to 7 count as 5.
    int count = 0;
    for (const QItemSelectionRange& range : View()->selectionModel()->selection())
        count += range.height();
    return count;
}

// Rows come in the order of the selection's ranges, which need not be ascending.
QList<int> LogAccessible::selectedRows() const {
    QList<int> rows;
    for (const QItemSelectionRange& range : View()->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows << row;
    return rows;
}

QList<QAccessibleInterface*> LogAccessible::selectedCells() const {
    QList<QAccessibleInterface*> cells;
    for (const int row : selectedRows())
        cells << cellAt(row, 0);
    return cells;
}

bool LogAccessible::isRowSelected(int row) const {
    return View()->selectionModel()->isRowSelected(row, {});
}

// Adds the row to the selection and leaves the other selected rows as they are; a row outside the
// log gives false.
bool LogAccessible::selectRow(int row) {
    if (row < 0 || row >= rowCount())
        return false;
    View()->selectionModel()->select(View()->model()->index(row, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return true;
}

bool LogAccessible::unselectRow(int row) {
    if (row < 0 || row >= rowCount())
        return false;
    View()->selectionModel()->select(View()->model()->index(row, 0),
                                     QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    return true;
}

// Lines are only ever added at the end, which moves no row; anything else lays the rows out
// anew.
void LogAccessible::modelChange(QAccessibleTableModelChangeEvent* event) {
    // DataChanged leaves the rows where they are, and a cell reads its text when asked, so
    // existing cells stay right.
    if (event->modelChangeType() != QAccessibleTableModelChangeEvent::RowsInserted &&
        event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
        ForgetCells();
}

} // namespace veltrano

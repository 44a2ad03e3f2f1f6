#include "qt/LogView.h"

#include "qt/QtText.h"
#include "shell/Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <set>

namespace veltrano {

namespace {

QString RowText(const FrameLog& log, std::size_t line, int part, int bytesPerRow) {
    const auto first = static_cast<std::size_t>(part) * static_cast<std::size_t>(bytesPerRow);
    const TMybuf bytes = log.Bytes(line, first, static_cast<std::size_t>(bytesPerRow));
    const std::string_view prefix = part == 0 ? PrefixOf(log.Direction(line)) : "";
    return ToQString(FormatLogLine(prefix, bytes));
}

// Continuation rows start where the bytes of the line's first row start.
class IndentingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented = option;
        if (index.data(LogModel::ContinuationRole).toBool()) {
            const int indent = option.fontMetrics.horizontalAdvance(ToQString(kSentPrefix));
            indented.rect.setLeft(indented.rect.left() + indent);
        }
        QStyledItemDelegate::paint(painter, indented, index);
    }
};

} // namespace

LogModel::LogModel(Memo& memo, QObject* parent) : QAbstractListModel(parent), memo_(memo) {
    // The window's model may outlive the view.
    memo.LineAppended.Connect([self = QPointer<LogModel>(this)] {
        if (self)
            self->Appended();
    });
    memo.Cleared.Connect([self = QPointer<LogModel>(this)] {
        if (self)
            self->Cleared();
    });
    SetBytesPerRow(bytesPerRow_);
}

int LogModel::RowsFor(std::size_t line) const {
    const auto size = static_cast<int>(memo_.Log().FrameSize(line));
    return std::max(1, (size + bytesPerRow_ - 1) / bytesPerRow_);
}

// The lines the view has been told of: while a line is being inserted the log already holds it.
int LogModel::TotalRows() const {
    const std::size_t lines = firstRows_.size();
    return lines == 0 ? 0 : static_cast<int>(firstRows_[lines - 1]) + RowsFor(lines - 1);
}

int LogModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : TotalRows();
}

std::size_t LogModel::LineOfRow(int row) const {
    const auto next =
        std::upper_bound(firstRows_.begin(), firstRows_.end(), static_cast<std::uint32_t>(row));
    return static_cast<std::size_t>(next - firstRows_.begin()) - 1;
}

QVariant LogModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= TotalRows())
        return {};
    const std::size_t line = LineOfRow(index.row());
    const int part = index.row() - static_cast<int>(firstRows_[line]);
    switch (role) {
    case Qt::DisplayRole:
        return RowText(memo_.Log(), line, part, bytesPerRow_);
    // Assistive technology reads each line whole, once, at its first row.
    case Qt::AccessibleTextRole:
        return part == 0 ? ToQString(memo_.Line(line)) : QString();
    case ContinuationRole:
        return part > 0;
    default:
        return {};
    }
}

void LogModel::SetBytesPerRow(int bytes) {
    bytes = std::max(1, bytes);
    if (bytes == bytesPerRow_ && firstRows_.size() == memo_.LineCount())
        return;
    beginResetModel();
    bytesPerRow_ = bytes;
    firstRows_.clear();
    firstRows_.reserve(memo_.LineCount());
    std::uint32_t row = 0;
    for (std::size_t line = 0; line < memo_.LineCount(); ++line) {
        firstRows_.push_back(row);
        row += static_cast<std::uint32_t>(RowsFor(line));
    }
    endResetModel();
}

void LogModel::Appended() {
    const std::size_t line = memo_.LineCount() - 1;
    const int first = line == 0 ? 0 : static_cast<int>(firstRows_.back()) + RowsFor(line - 1);
    beginInsertRows({}, first, first + RowsFor(line) - 1);
    firstRows_.push_back(static_cast<std::uint32_t>(first));
    endInsertRows();
}

void LogModel::Cleared() {
    beginResetModel();
    std::vector<std::uint32_t>().swap(firstRows_);
    endResetModel();
}

LogView::LogView(Memo& memo, TForm1& form, QWidget* parent)
    : QTableView(parent), memo_(memo), form_(form), model_(memo, this) {
    // Rows of one height, never measured one by one: a week of log stays cheap to show and to
    // add to.
    setModel(&model_);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 2);
    setShowGrid(false);
    setCornerButtonEnabled(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setItemDelegate(new IndentingDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::DefaultContextMenu);

    // Scrolling lays the rows out first, so a burst of lines is followed once, when the event
    // loop comes round, and not once a line.
    connect(&model_, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] {
        followNewest_ =
            followPending_ || verticalScrollBar()->value() == verticalScrollBar()->maximum();
    });
    connect(&model_, &QAbstractItemModel::rowsInserted, this, [this] {
        if (!followNewest_ || followPending_)
            return;
        followPending_ = true;
        QTimer::singleShot(0, this, [this] {
            followPending_ = false;
            scrollToBottom();
        });
    });
    FitRowsToWidth();
}

void LogView::FitRowsToWidth() {
    const QFontMetrics metrics(font());
    int digit = 0;
    for (const char c : std::string_view("0123456789ABCDEF"))
        digit = std::max(digit, metrics.horizontalAdvance(QLatin1Char(c)));
    const int byte = 2 * digit + metrics.horizontalAdvance(QLatin1Char(' '));
    const int text = viewport()->width() - metrics.horizontalAdvance(ToQString(kSentPrefix)) -
                     2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) - 8;
    const bool atBottom = verticalScrollBar()->value() == verticalScrollBar()->maximum();
    model_.SetBytesPerRow(text / std::max(1, byte));
    if (atBottom)
        scrollToBottom();
}

void LogView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    FitRowsToWidth();
}

QString LogView::SelectedText() const {
    std::set<std::size_t> lines;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        lines.insert(model_.LineOfRow(index.row()));
    QStringList texts;
    for (const std::size_t line : lines)
        texts << ToQString(memo_.Line(line));
    return texts.join(QLatin1Char('\n'));
}

void LogView::CopySelection() const {
    const QString text = SelectedText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void LogView::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        CopySelection();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void LogView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("复制"), this, &LogView::CopySelection);
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(selectionModel()->hasSelection());
    QAction* all = menu.addAction(QStringLiteral("全选"), this, &QAbstractItemView::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(model_.rowCount() > 0);
    menu.exec(event->globalPos());
}

// A double click anywhere on the log clears it, as it always has.
void LogView::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    form_.RunEvent([this] { memo_.DblClick(); });
}

} // namespace veltrano

/*
 * Lays out, paints and scrolls the log's rows by arithmetic alone: the scroll bar counts rows, and
 * multiplying or dividing by the one row height turns rows into pixels and back. FitRowsToWidth is
 * the common path for a new width, font, language or time display. It notes the user's place in
 * lines, measures, gives the model a new row length, resets the scroll range and goes back to the
 * place. That order matters, since row numbers hold only for the layout they were taken in.
 * Selection and copying likewise turn rows into whole lines first.
 */
#include "qt/LogView.h"

#include "qt/LogAccessible.h"
#include "qt/QtText.h"
#include "qt/Translation.h"
#include "shell/Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace veltrano {

namespace {

// Continuation rows start where the bytes of the line's first row start.
class IndentingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void SetIndent(int pixels) { indent_ = pixels; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem indented = option;
        // Only the left edge moves; the right edge stays, so the row gets narrower by the indent
        // instead of running out of the viewport.
        if (index.data(LogModel::ContinuationRole).toBool())
            indented.rect.setLeft(indented.rect.left() + indent_);
        QStyledItemDelegate::paint(painter, indented, index);
    }

private:
    int indent_ = 0;
};

// What stands before the bytes on a line's first row, as wide as it is drawn.
QString LeadSample(bool withTime, const QString& prefix) {
    return withTime
               ? QStringLiteral("2026-12-16 20:31:07.123") + ToQString(kLogTimeSeparator) + prefix
               : prefix;
}

LogModel::Prefixes ShownPrefixes() {
    return {ShownText(kSentPrefix), ShownText(kReceivedPrefix)};
}

} // namespace

LogView::LogView(Memo& memo, TForm1& form, QWidget* parent)
    : QAbstractItemView(parent), memo_(memo), form_(form), model_(memo, this) {
    LogAccessible::Install();
    model_.SetPrefixes(ShownPrefixes());
    setModel(&model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // FitRowsToWidth casts itemDelegate() to this type unchecked, so the delegate must be set
    // before the first call below and not be replaced by one of another type.
    setItemDelegate(new IndentingDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setContextMenuPolicy(Qt::DefaultContextMenu);

    // This has to be read before the rows go in, because the maximum grows with them. With 100
    // rows and 20 on the screen, value and maximum are both 80; after one more row the maximum is
    // 81 and the user would seem to have scrolled up.
    connect(&model_, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] {
        followNewest_ = verticalScrollBar()->value() == verticalScrollBar()->maximum();
    });
    // A reset can change the number of rows without rowsInserted being called, so the scroll range
    // is recomputed here.
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] { updateGeometries(); });
    FitRowsToWidth();
}

// The tallest of the texts a row draws, in the fonts they are drawn in: the prefixes' Chinese
// is seldom in the widget's font, and the font the system falls back to for it may need more
// room than the widget font's own metrics say. A pixel of air above and below.
int LogView::MeasureRowHeight() const {
    qreal tallest = QFontMetricsF(font()).height();
    const QString bytes = QStringLiteral("0F 8B ");
    // Every prefix in the language shown, and the Chinese one the model holds, each after a time.
    const LogModel::Prefixes& shown = model_.ShownPrefixes();
    for (const QString& prefix :
         {shown[0], shown[1], ToQString(kSentPrefix), ToQString(kReceivedPrefix)}) {
        // The line is given no width, so endLayout fits the whole text on it; the height may be
        // read only after that. Unlike the font's metrics, it takes in the fallback fonts used.
        QTextLayout layout(LeadSample(true, prefix) + bytes, font());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        tallest = std::max(tallest, line.height());
    }
    // Rounded up so that no fraction of a glyph is cut: 17.25 gives 18, and 20 with the margin.
    // The result is at least 2, so dividing by the row height is possible.
    return static_cast<int>(std::ceil(tallest)) + 2;
}

int LogView::RowsOnScreen() const {
    // Counts whole rows: 205 pixels at 20 a row give 10, though part of an eleventh shows. At
    // least 1, so that paging still moves in a viewport lower than a row.
    return std::max(1, viewport()->height() / RowHeight());
}

int LogView::RowAt(int y) const {
    const int step = RowHeight();
    // Integer division rounds towards zero, which would put heights just above the viewport on its
    // top row. Rounding away from zero for negative y gives, at 20 pixels a row, -1 for y from -1
    // to -20 and -2 from -21.
    const int rows = y >= 0 ? y / step : -((-y + step - 1) / step);
    return verticalScrollBar()->value() + rows;
}

int LogView::verticalOffset() const {
    return verticalScrollBar()->value() * RowHeight();
}

QRect LogView::visualRect(const QModelIndex& index) const {
    if (!index.isValid())
        return {};
    // Rows scrolled out above get a negative top and rows below one past the viewport; neither is
    // cut off here.
    return {0, (index.row() - verticalScrollBar()->value()) * RowHeight(), viewport()->width(),
            RowHeight()};
}

QModelIndex LogView::indexAt(const QPoint& point) const {
    const int row = RowAt(point.y());
    if (row < 0 || row >= model_.rowCount())
        return {};
    return model_.index(row);
}

void LogView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid())
        return;
    const int row = index.row();
    const int top = verticalScrollBar()->value();
    const int shown = RowsOnScreen();
    // Targets may fall outside the range, as the scroll bar limits them itself: row 3 put at the
    // bottom of 10 rows asks for -6 and gets 0.
    switch (hint) {
    case PositionAtTop:
        verticalScrollBar()->setValue(row);
        break;
    case PositionAtBottom:
        verticalScrollBar()->setValue(row - shown + 1);
        break;
    case PositionAtCenter:
        verticalScrollBar()->setValue(row - shown / 2);
        break;
    // Scrolls by the least that shows the whole row. With top 40 and 10 rows shown, row 49 moves
    // nothing and row 50 moves the top to 41.
    case EnsureVisible:
        if (row < top)
            verticalScrollBar()->setValue(row);
        else if (row >= top + shown)
            verticalScrollBar()->setValue(row - shown + 1);
        break;
    }
}

QModelIndex LogView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
    const int rows = model_.rowCount();
    if (rows == 0)
        return {};
    // Without a current row, movement counts from row 0, so the first Down goes to row 1. The
    // clamp at the end keeps steps and pages within the log.
    const int current = currentIndex().isValid() ? currentIndex().row() : 0;
    int row = current;
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        row = current - 1;
        break;
    case MoveDown:
    case MoveNext:
        row = current + 1;
        break;
    case MovePageUp:
        row = current - RowsOnScreen();
        break;
    case MovePageDown:
        row = current + RowsOnScreen();
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = rows - 1;
        break;
    // There is a single column, so sideways keys keep the current row.
    case MoveLeft:
    case MoveRight:
        break;
    }
    return model_.index(std::clamp(row, 0, rows - 1));
}

void LogView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    const int rows = model_.rowCount();
    if (rows == 0)
        return;
    // A rectangle dragged upwards has its bottom above its top. Once put in order, its ends are
    // clamped, since a drag outside the viewport can give rows that don't exist.
    const QRect area = rect.normalized();
    const int first = std::clamp(RowAt(area.top()), 0, rows - 1);
    const int last = std::clamp(RowAt(area.bottom()), 0, rows - 1);
    selectionModel()->select(QItemSelection(model_.index(first), model_.index(last)), command);
}

QRect LogView::RowsRect(int first, int last) const {
    const int top = verticalScrollBar()->value();
    first = std::max(first, top);
    // One row past the whole ones is let through, for the row cut off at the bottom edge. With 205
    // pixels, rows of 20 and top 40, rows 40 to 50 count, and the intersection trims row 50 to its
    // 5 visible pixels.
    last = std::min(last, top + RowsOnScreen());
    if (first > last)
        return {};
    return QRect(0, (first - top) * RowHeight(), viewport()->width(),
                 (last - first + 1) * RowHeight()) &
           viewport()->rect();
}

// Only what is on the screen needs drawing again.
QRegion LogView::visualRegionForSelection(const QItemSelection& selection) const {
    QRegion region;
    for (const QItemSelectionRange& range : selection)
        region += RowsRect(range.top(), range.bottom());
    return region;
}

void LogView::updateGeometries() {
    const int shown = RowsOnScreen();
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(shown);
    // With 100 rows and 20 shown the last top row is 80; while everything fits the range is 0 to
    // 0. A value beyond the new range is pulled back into it, so a place to be kept must be noted
    // before this call.
    verticalScrollBar()->setRange(0, std::max(0, model_.rowCount() - shown));
    QAbstractItemView::updateGeometries();
}

void LogView::scrollContentsBy(int, int dy) {
    // The scroll bar's unit is a row, so dy is in rows: going from 40 to 43 gives -3, which moves
    // the picture up 60 pixels at 20 a row.
    viewport()->scroll(0, dy * RowHeight());
}

// New rows are drawn where they are. A scroll to follow them does not bring them in: it draws
// what it moves in at the viewport's bottom, and the rows seldom fill the viewport to the
// pixel, so the newest rows end above that. While the lines fit, nothing scrolls at all.
void LogView::rowsInserted(const QModelIndex& parent, int start, int end) {
    QAbstractItemView::rowsInserted(parent, start, end);
    // The range must grow before the value can reach the new maximum, and RowsRect must come after
    // the scroll because it counts from the top row.
    updateGeometries();
    if (followNewest_)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update(RowsRect(start, end));
}

void LogView::paintEvent(QPaintEvent* event) {
    const int rows = model_.rowCount();
    if (rows == 0)
        return;
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int first = std::max(RowAt(area.top()), 0);
    const int last = std::min(RowAt(area.bottom()), rows - 1);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex current = currentIndex();
    const QStyle::State base = option.state;
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model_.index(row);
        option.rect = visualRect(index);
        // The option is reused from row to row; without starting again from the base state, one
        // selected row would make those after it look selected.
        option.state = base;
        if (selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (index == current && hasFocus())
            option.state |= QStyle::State_HasFocus;
        itemDelegate()->paint(&painter, option, index);
    }
}

LogView::Place LogView::CurrentPlace() const {
    Place place;
    // Taken before the check for an empty log, where value and maximum agree, so such a log counts
    // as being at its bottom.
    place.atBottom = verticalScrollBar()->value() == verticalScrollBar()->maximum();
    if (model_.rowCount() == 0)
        return place;
    place.selectedLines = SelectedLines();
    place.topLine = model_.LineOfRow(verticalScrollBar()->value());
    if (currentIndex().isValid())
        place.currentLine = model_.LineOfRow(currentIndex().row());
    return place;
}

void LogView::GoBackTo(const Place& place) {
    if (model_.rowCount() == 0)
        return;
    QItemSelection selection;
    for (const auto& [first, last] : place.selectedLines)
        selection.select(model_.index(model_.FirstRowOfLine(first)),
                         model_.index(model_.LastRowOfLine(last)));
    // Selecting is skipped when the new layout gives the same rows, so no needless selection
    // change is signalled.
    if (selection != selectionModel()->selection())
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (place.currentLine)
        selectionModel()->setCurrentIndex(model_.index(model_.FirstRowOfLine(*place.currentLine)),
                                          QItemSelectionModel::NoUpdate);
    // Comes last because making an index current can itself scroll the view. A view that was at
    // the bottom stays there; otherwise the top line's first row goes on top, even if a
    // continuation row of it was there before.
    verticalScrollBar()->setValue(place.atBottom ? verticalScrollBar()->maximum()
                                                 : model_.FirstRowOfLine(place.topLine));
}

void LogView::FitRowsToWidth() {
    const Place place = CurrentPlace();
    rowHeight_ = MeasureRowHeight();
    const QFontMetrics metrics(font());
    int digit = 0;
    // The widest digit is used so that a row of any bytes fits even in a proportional font.
    for (const char c : std::string_view("0123456789ABCDEF"))
        digit = std::max(digit, metrics.horizontalAdvance(QLatin1Char(c)));
    const int byte = 2 * digit + metrics.horizontalAdvance(QLatin1Char(' '));
    // The prefixes of a language may differ in width: continuation rows start after the wider.
    int lead = 0;
    for (const QString& prefix : model_.ShownPrefixes())
        lead = std::max(lead, metrics.horizontalAdvance(LeadSample(model_.TimesShown(), prefix)));
    static_cast<IndentingDelegate*>(itemDelegate())->SetIndent(lead);
    const int text =
        viewport()->width() - lead - 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) - 8;
    // If a digit is 8 pixels wide and a space 4, a byte takes 20, and 330 pixels of text hold 16
    // bytes.
    model_.SetBytesPerRow(text / std::max(1, byte));
    // The range must match the new number of rows before GoBackTo, or its scroll value would be
    // limited to the old maximum.
    updateGeometries();
    GoBackTo(place);
    viewport()->update();
}

void LogView::resizeEvent(QResizeEvent* event) {
    QAbstractItemView::resizeEvent(event);
    // The scroll bar's coming or going also changes the viewport's width, and that ends up here
    // too.
    FitRowsToWidth();
}

// The prefixes are shown in the language in use; another font draws rows of another height.
// Either lays the rows out anew, keeping the selection and the line at the top.
void LogView::changeEvent(QEvent* event) {
    QAbstractItemView::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        model_.SetPrefixes(ShownPrefixes());
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::StyleChange)
        FitRowsToWidth();
}

void LogView::SetTimesShown(bool shown) {
    // The model goes first, since FitRowsToWidth asks it whether to leave room for a time.
    model_.SetTimesShown(shown);
    FitRowsToWidth();
}

QString LogView::SelectedText() const {
    return model_.LinesText(SelectedLines());
}

std::vector<std::pair<std::size_t, std::size_t>> LogView::SelectedLines() const {
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        lines.emplace_back(model_.LineOfRow(range.top()), model_.LineOfRow(range.bottom()));
    // Selection ranges come in no promised order, and the merge compares each range only with the
    // last one kept. Ranges 5-6, 2-4 and 9-9 become 2-6 and 9-9.
    std::sort(lines.begin(), lines.end());
    // Ranges that share or touch a line become one, so every line comes once.
    std::vector<std::pair<std::size_t, std::size_t>> merged;
    for (const auto& range : lines) {
        if (!merged.empty() && range.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    }
    return merged;
}

void LogView::CopySelection() const {
    const QString text = SelectedText();
    // With nothing selected the clipboard keeps what it holds.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void LogView::keyPressEvent(QKeyEvent* event) {
    // Taken before the base class, which would copy the current row's text alone.
    if (event == QKeySequence::Copy) {
        CopySelection();
        event->accept();
        return;
    }
    QAbstractItemView::keyPressEvent(event);
}

void LogView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy = menu.addAction(tr("复制"), this, &LogView::CopySelection);
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(selectionModel()->hasSelection());
    QAction* all = menu.addAction(tr("全选"), this, &QAbstractItemView::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(model_.rowCount() > 0);
    menu.addSeparator();
    // The slot gets the new check state from triggered; setChecked below doesn't emit that signal,
    // so building the menu changes nothing.
    QAction* times = menu.addAction(tr("显示时间"), this, &LogView::SetTimesShown);
    times->setCheckable(true);
    times->setChecked(TimesShown());
    const auto& commands = memo_.ContextCommands();
    // The index kept as data tells these commands from the entries above, which carry none and
    // have already run through their own connections when exec returns.
    for (std::size_t index = 0; index < commands.size(); ++index)
        menu.addAction(ShownText(commands[index].caption))->setData(static_cast<int>(index));
    // A command of the model runs once the menu has closed, so its dialog is not under it.
    const QAction* chosen = menu.exec(event->globalPos());
    if (chosen == nullptr || !chosen->data().isValid())
        return;
    const auto index = static_cast<std::size_t>(chosen->data().toInt());
    form_.RunEvent([this, index] { memo_.ContextCommands().at(index).onClick(); });
}

// A double click anywhere on the log clears it, as it always has.
void LogView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base class is not called, so a double click doesn't activate or edit a row.
    event->accept();
    form_.RunEvent([this] { memo_.DblClick(); });
}

} // namespace veltrano

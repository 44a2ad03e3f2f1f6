/*
 * Keeps the state of the window's controls and tells listeners when it changes. Setters that
 * compare first stay silent when the value is already there, so a view writing back what it was
 * just told causes no second signal. The new value is stored before the signal goes out, so a
 * listener reading the control sees the new state. Memo and Grid report lines and cells through
 * signals of their own, not through Changed.
 */
#include "shell/Controls.h"

#include <algorithm>
#include <stdexcept>

namespace veltrano {

// Name, kind and visibility are copied from the row, but ReadOnly, Style and Form keep reading it
// through design_.
Control::Control(const ControlDesign& design)
    : design_(design), name_(design.name), kind_(design.kind), visible_(design.visible) {}

void Control::SetVisible(bool visible) {
    if (visible_ == visible)
        return;
    visible_ = visible;
    NotifyChanged();
}

void Control::SetStale(bool stale) {
    if (stale_ == stale)
        return;
    stale_ = stale;
    NotifyChanged();
}

void Control::AddContextCommand(std::string caption, Handler onClick) {
    contextCommands_.push_back({std::move(caption), std::move(onClick)});
}

CaptionedControl::CaptionedControl(const ControlDesign& design)
    : Control(design), caption_(design.text) {}

void CaptionedControl::SetCaption(std::string caption) {
    if (caption_ == caption)
        return;
    caption_ = std::move(caption);
    NotifyChanged();
}

Edit::Edit(const ControlDesign& design) : Control(design), text_(design.text) {}

void Edit::SetText(std::string text) {
    if (text_ == text)
        return;
    text_ = std::move(text);
    NotifyChanged();
}

ComboBox::ComboBox(const ControlDesign& design)
    : Control(design), items_(design.items.begin(), design.items.end()),
      itemIndex_(design.itemIndex), text_(design.text) {
    // A valid design index overrides the design's text: with items "A" and "B", index 1 makes the
    // text "B". Index 2 becomes -1 and the design's text stays.
    if (itemIndex_ >= 0 && itemIndex_ < static_cast<int>(items_.size()))
        text_ = items_[static_cast<std::size_t>(itemIndex_)];
    else
        itemIndex_ = -1;
}

void ComboBox::SetText(std::string text) {
    const auto match = std::find(items_.begin(), items_.end(), text);
    const int index = match == items_.end() ? -1 : static_cast<int>(match - items_.begin());
    // Both are compared because SetItems can leave a text with index -1; setting that same text
    // again must still select its item. Of equal items the first is selected.
    if (text_ == text && itemIndex_ == index)
        return;
    text_ = std::move(text);
    itemIndex_ = index;
    NotifyChanged();
}

// Emits Changed even when the index stays the same, unlike SetText.
void ComboBox::SetItemIndex(int index) {
    if (index >= 0 && index < static_cast<int>(items_.size())) {
        itemIndex_ = index;
        text_ = items_[static_cast<std::size_t>(index)];
    } else {
        itemIndex_ = -1;
        text_.clear();
    }
    NotifyChanged();
}

void ComboBox::SetItems(std::vector<std::string> items) {
    items_ = std::move(items);
    itemIndex_ = -1;
    // A text that can only be picked goes with its item. Other styles keep theirs, unselected even
    // if a new item reads the same, until SetText is called.
    if (Style() == ComboStyle::PickOnly)
        text_.clear();
    NotifyChanged();
}

void ComboBox::UserSetItemIndex(int index) {
    SetItemIndex(index);
    // Set after the setter has emitted Changed, so listeners of that signal still see the earlier
    // mark. Picking the same item again sets it too.
    modified_ = true;
}

void ComboBox::UserSetText(std::string text) {
    SetText(std::move(text));
    modified_ = true;
}

void ComboBox::Enter() {
    if (onEnter_)
        onEnter_();
}

void ComboBox::Click() {
    if (onClick_)
        onClick_();
}

void CheckBox::SetChecked(bool checked) {
    if (checked_ == checked)
        return;
    checked_ = checked;
    NotifyChanged();
}

void Button::Click() {
    if (onClick_)
        onClick_();
}

void Shape::SetBrush(Color color) {
    if (brush_ == color)
        return;
    brush_ = color;
    NotifyChanged();
}

void Memo::Append(Traffic direction, std::span<const std::uint8_t> frame) {
    log_.Append(direction, frame, clock_());
    LineAppended.Emit();
}

void Memo::Clear() {
    log_.Clear();
    Cleared.Emit();
}

std::vector<std::string> Memo::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(log_.Size());
    for (std::size_t line = 0; line < log_.Size(); ++line)
        lines.push_back(log_.Text(line));
    return lines;
}

void Memo::DblClick() {
    if (onDblClick_)
        onDblClick_();
}

const std::string& StatusBar::Panel(int index) const {
    // A negative index turns into a huge unsigned one, so at() throws std::out_of_range for it as
    // well.
    return panels_.at(static_cast<std::size_t>(index));
}

void StatusBar::SetPanel(int index, std::string text) {
    auto& panel = panels_.at(static_cast<std::size_t>(index));
    if (panel == text)
        return;
    panel = std::move(text);
    NotifyChanged();
}

Grid::Grid(const ControlDesign& design)
    : Control(design), columnCount_(static_cast<int>(design.columns.size())) {
    // Must come before the titles, which go into row 0: a design with columns but a row count of 0
    // throws at cells_.at(0).
    SetRowCount(design.rowCount);
    for (int column = 0; column < columnCount_; ++column)
        cells_.at(0).at(static_cast<std::size_t>(column)).text =
            design.columns[static_cast<std::size_t>(column)].title;
}

void Grid::SetRowCount(int rows) {
    if (rows < 0)
        throw std::out_of_range("Grid row count must not be negative");
    // Rows are added or dropped at the end, and the rest keep their texts and marks: going from 3
    // to 5 adds blank rows 3 and 4. A count of 0 drops the header row too.
    cells_.resize(static_cast<std::size_t>(rows),
                  std::vector<GridCell>(static_cast<std::size_t>(columnCount_)));
    NotifyChanged();
}

const Grid::GridCell* Grid::Find(int column, int row) const {
    if (row < 0 || row >= RowCount() || column < 0 || column >= columnCount_)
        return nullptr;
    return &cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

// A cell the grid does not have reads as an empty text, as in the grid component the window
// was designed with.
const std::string& Grid::Cell(int column, int row) const {
    // Static because Cell returns a reference, which must stay valid after the call.
    static const std::string kNoCell;
    const GridCell* cell = Find(column, row);
    return cell == nullptr ? kNoCell : cell->text;
}

void Grid::SetCell(int column, int row, std::string text) {
    // Writing is stricter than reading: a cell outside the grid throws std::out_of_range here,
    // while Cell returns an empty text.
    auto& cell = cells_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
    if (cell.text == text)
        return;
    cell.text = std::move(text);
    CellChanged.Emit(column, row);
}

bool Grid::CellMarked(int column, int row) const {
    const GridCell* cell = Find(column, row);
    return cell != nullptr && cell->marked;
}

void Grid::SetCellMarked(int column, int row, bool marked) {
    auto& cell = cells_.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
    if (cell.marked == marked)
        return;
    cell.marked = marked;
    CellMarkChanged.Emit(column, row);
}

// Goes through SetCellMarked, so CellMarkChanged is emitted only for cells that were marked.
void Grid::ClearMarks() {
    for (int row = 0; row < RowCount(); ++row)
        for (int column = 0; column < columnCount_; ++column)
            SetCellMarked(column, row, false);
}

// The position is passed on unchecked, header row included.
void Grid::ClickCell(int column, int row) {
    if (onClickCell_)
        onClickCell_(column, row);
}

Timer::Timer(const ControlDesign& design) : Control(design), interval_(design.interval) {}

void Timer::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    NotifyChanged();
}

void Timer::SetInterval(int milliseconds) {
    if (interval_ == milliseconds)
        return;
    interval_ = milliseconds;
    NotifyChanged();
}

void Timer::Tick() {
    // Enabled is read when the tick arrives, so a tick that comes after SetEnabled(false) runs
    // nothing.
    if (enabled_ && onTimer_)
        onTimer_();
}

} // namespace veltrano

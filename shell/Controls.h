#pragma once

#include "shell/Color.h"
#include "shell/FormDesign.h"
#include "shell/Signal.h"
#include "shell/TrafficLog.h"

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace veltrano {

// The window model: one small class per kind of control, holding exactly what the handlers
// read and write. Each control fires Changed whenever something it shows changes, so the view
// can follow; the view writes user input back through the same setters.
class Control {
public:
    using Handler = std::function<void()>;

    explicit Control(const ControlDesign& design);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& Name() const { return name_; }
    ControlKind Kind() const { return kind_; }
    const ControlDesign& Design() const { return design_; }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    // What it shows is no longer current: the device it came from stopped answering. The
    // view draws it greyed and says so to assistive technology; the value itself stays.
    bool Stale() const { return stale_; }
    void SetStale(bool stale);

    // Commands a feature offers on the control, shown in its context menu in this order.
    struct ContextCommand {
        std::string caption;
        Handler onClick;
    };
    void AddContextCommand(std::string caption, Handler onClick);
    const std::vector<ContextCommand>& ContextCommands() const { return contextCommands_; }

    Signal<> Changed;

protected:
    void NotifyChanged() { Changed.Emit(); }

private:
    const ControlDesign& design_;
    std::string name_;
    ControlKind kind_;
    bool visible_;
    bool stale_ = false;

    std::vector<ContextCommand> contextCommands_;
};

// Group boxes, labels, buttons and check boxes show a caption.
class CaptionedControl : public Control {
public:
    explicit CaptionedControl(const ControlDesign& design);
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

private:
    std::string caption_;
};

class GroupBox : public CaptionedControl {
public:
    using CaptionedControl::CaptionedControl;
};

class Label : public CaptionedControl {
public:
    using CaptionedControl::CaptionedControl;
};

class Edit : public Control {
public:
    explicit Edit(const ControlDesign& design);
    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    bool ReadOnly() const { return Design().readOnly; }

private:
    std::string text_;
};

class ComboBox : public Control {
public:
    explicit ComboBox(const ControlDesign& design);

    const std::string& Text() const { return text_; }
    // Typing or setting a text selects the item that reads exactly so, or none.
    void SetText(std::string text);

    int ItemIndex() const { return itemIndex_; }
    // An index that names an item selects it and shows its text; any other index selects
    // nothing and empties the text.
    void SetItemIndex(int index);

    const std::vector<std::string>& Items() const { return items_; }
    void SetItems(std::vector<std::string> items);

    // What the user picked or typed, as the view hands it over: the same as the setters
    // above, and the drop-down stays Modified until a handler clears the mark, so that code
    // writing it from the device can tell a choice not yet sent.
    void UserSetItemIndex(int index);
    void UserSetText(std::string text);
    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }

    ComboStyle Style() const { return Design().comboStyle; }

    // The drop-down received the focus, or the user picked from it.
    void SetOnEnter(Handler handler) { onEnter_ = std::move(handler); }
    void Enter();
    void SetOnClick(Handler handler) { onClick_ = std::move(handler); }
    void Click();

private:
    Handler onEnter_;
    Handler onClick_;
    std::vector<std::string> items_;
    int itemIndex_;
    std::string text_;
    bool modified_ = false;
};

class CheckBox : public CaptionedControl {
public:
    using CaptionedControl::CaptionedControl;
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);

private:
    bool checked_ = false;
};

class Button : public CaptionedControl {
public:
    using CaptionedControl::CaptionedControl;

    void SetOnClick(Handler handler) { onClick_ = std::move(handler); }
    // Runs the bound handler at once, as a user click would, visible or not.
    void Click();

private:
    Handler onClick_;
};

class Shape : public Control {
public:
    explicit Shape(const ControlDesign& design) : Control(design) {}
    Color Brush() const { return brush_; }
    void SetBrush(Color color);
    ShapeKind Form() const { return Design().shape; }

private:
    Color brush_ = kSilver;
};

// The traffic log: lines only ever get appended one at a time or cleared together, so the
// view follows with appends instead of taking the whole log again. Each line keeps the time
// it was written, read from the wall clock.
class Memo : public Control {
public:
    explicit Memo(const ControlDesign& design) : Control(design) {}

    void Append(Traffic direction, std::span<const std::uint8_t> frame);
    void SetClock(WallClock clock) { clock_ = std::move(clock); }
    void Clear();

    const FrameLog& Log() const { return log_; }
    std::size_t LineCount() const { return log_.Size(); }
    std::string Line(std::size_t index) const { return log_.Text(index); }
    // Every line's text, oldest first.
    std::vector<std::string> Lines() const;

    void SetOnDblClick(Handler handler) { onDblClick_ = std::move(handler); }
    void DblClick();

    Signal<> LineAppended;
    Signal<> Cleared;

private:
    Handler onDblClick_;
    WallClock clock_ = SystemWallClock;
    FrameLog log_;
};

class StatusBar : public Control {
public:
    static constexpr int kPanelCount = 3;
    explicit StatusBar(const ControlDesign& design) : Control(design) {}
    const std::string& Panel(int index) const;
    void SetPanel(int index, std::string text);

private:
    std::array<std::string, kPanelCount> panels_;
};

// A string grid with one fixed header row; cells are addressed by column, then row.
class Grid : public Control {
public:
    using CellHandler = std::function<void(int column, int row)>;
    explicit Grid(const ControlDesign& design);

    int ColumnCount() const { return columnCount_; }
    int RowCount() const { return static_cast<int>(cells_.size()); }
    void SetRowCount(int rows);

    const std::string& Cell(int column, int row) const;
    void SetCell(int column, int row, std::string text);

    // A marked cell stands out from the others, for example as one that differs from what
    // it was compared with. Rows added by a larger row count come unmarked.
    bool CellMarked(int column, int row) const;
    void SetCellMarked(int column, int row, bool marked);
    void ClearMarks();

    void SetOnClickCell(CellHandler handler) { onClickCell_ = std::move(handler); }
    void ClickCell(int column, int row);

    // One cell's text changed; Changed stands for the row count and visibility.
    Signal<int, int> CellChanged;
    // One cell was marked or unmarked.
    Signal<int, int> CellMarkChanged;

private:
    struct GridCell {
        std::string text;
        bool marked = false;
    };
    const GridCell* Find(int column, int row) const;

    int columnCount_;
    std::vector<std::vector<GridCell>> cells_; // [row][column]
    CellHandler onClickCell_;
};

class Timer : public Control {
public:
    explicit Timer(const ControlDesign& design);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);

    void SetOnTimer(Handler handler) { onTimer_ = std::move(handler); }
    // One period has passed; a disabled timer does nothing.
    void Tick();

private:
    bool enabled_ = false;
    int interval_;
    Handler onTimer_;
};

// Controls that only take up room in the design: dividers, a picture, a progress bar.
class PlainControl : public Control {
public:
    using Control::Control;
};

} // namespace veltrano

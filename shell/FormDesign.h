#pragma once

#include <string_view>
#include <vector>

namespace veltrano {

enum class ControlKind {
    GroupBox,
    Label,
    Edit,
    ComboBox,
    CheckBox,
    Button,
    Shape,
    Memo,
    Grid,
    Panel,
    Image,
    ProgressBar,
    StatusBar,
    Timer,
};

enum class ComboStyle { PickOnly, Editable };
enum class ShapeKind { Circle, Square };

struct Bounds {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Pixel size 0 keeps the window's default font.
struct FontDesign {
    int pixelSize = 0;
    bool bold = false;
};

struct GridColumnDesign {
    std::string_view title;
    int width = 0;
};

// One row of the window's design: everything a control starts with. The model builds its
// controls from these rows and the view builds its widgets from the same rows, so a name,
// text or initial value is written here and nowhere else.
struct ControlDesign {
    ControlKind kind = ControlKind::Label;
    std::string_view name;
    std::string_view parent; // empty: the window's client area
    Bounds bounds;           // relative to the parent's client area
    std::string_view text;   // caption of labels, buttons, groups, check boxes; text of edits
    std::vector<std::string_view> items; // drop-down items
    int itemIndex = -1;                  // drop-down selection at start
    bool visible = true;
    FontDesign font;
    ComboStyle comboStyle = ComboStyle::Editable;
    ShapeKind shape = ShapeKind::Square;
    bool readOnly = false;
    int interval = 1000;                   // timers, milliseconds
    std::string_view accessibleName;       // edits, drop-downs and grids: their caption label
    std::vector<GridColumnDesign> columns; // grids
    int rowCount = 0;                      // grids: all rows, the fixed header row included
    int rowHeight = 0;                     // grids
    // What the control is for, in a few words: the glossary of the designer's names.
    std::string_view role;
};

struct WindowDesign {
    std::string_view title;
    int left = 0;
    int top = 0;
    int outerWidth = 0;
    int outerHeight = 0;
    int defaultFontPointSize = 8;
    std::vector<int> statusPanelWidths;
};

const WindowDesign& MainWindowDesign();
const std::vector<ControlDesign>& MainFormDesign();

// The rates of the baud drop-downs; their index is also the sensor's baud-rate code.
const std::vector<std::string_view>& BaudRateItems();

} // namespace veltrano

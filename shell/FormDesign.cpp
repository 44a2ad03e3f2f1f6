/*
 * Builds the description of the main window: one row per control with its name, parent, bounds,
 * starting text and role, plus the window's frame and the list of baud rates. Small factories fill
 * in a row for a kind of control, and one function per screen area adds its rows to a shared
 * collector. BuildMainForm runs the area functions in a fixed order, and MainFormDesign keeps the
 * result until the program ends. The order is part of the design, because later rows lie above
 * earlier ones where controls overlap. Texts are held as views, so their characters have to
 * outlive the table.
 */
#include "shell/FormDesign.h"

#include "link/ModbusRequest.h"
#include "link/SensorRegisters.h"
#include "shell/PortTexts.h"

#include <tuple>

#include <utility>

namespace veltrano {
namespace {

// Type sizes of the live status block: large numbers for what is read at a glance from a
// distance, smaller ones for the rest, and bold captions so the two columns stay readable.
constexpr FontDesign kLargeValue{29, true};
constexpr FontDesign kValue{21, true};
constexpr FontDesign kCaptionBold{16, true};
// With size 0 only the weight changes, so these captions follow the window font if its point size
// is altered.
constexpr FontDesign kBold{0, true};

constexpr std::string_view kWindow; // the window's client area

// Both floor grids show the same table, so they share one column layout.
const std::vector<GridColumnDesign>& FloorGridColumns() {
    // Built on the first call and then shared. The widths add up to 53 + 72 + 64 = 189 px, which
    // fits inside the 208 px grids; check that sum before widening a column.
    static const std::vector<GridColumnDesign> columns{
        {"物理层", 53}, {"显示层", 72}, {"层高", 64}};
    return columns;
}
// Counts the header, so a grid meant to start with n empty floors needs n + 1 here. At 20 px a
// row, 11 rows take 220 px of the grid's height.
constexpr int kFloorGridRows = 11; // the header row and ten empty floors
constexpr int kFloorGridRowHeight = 20;

// Common base of the factories below. Fields not set here keep the defaults of ControlDesign:
// visible, no drop-down selection, a 1000 ms interval. The role stays empty until Rows::Add fills
// it. The name, parent and text are stored as views, so pass literals or other permanent storage,
// not a temporary std::string.
ControlDesign Row(ControlKind kind, std::string_view name, std::string_view parent, Bounds bounds,
                  std::string_view text = {}) {
    ControlDesign row;
    row.kind = kind;
    row.name = name;
    row.parent = parent;
    row.bounds = bounds;
    row.text = text;
    return row;
}

// Takes no parent because groups sit directly on the window. The bounds are therefore window
// coordinates, while those of the controls inside count from the group.
ControlDesign Group(std::string_view name, Bounds bounds, std::string_view caption) {
    return Row(ControlKind::GroupBox, name, kWindow, bounds, caption);
}

ControlDesign Text(std::string_view name, std::string_view parent, Bounds bounds,
                   std::string_view caption, FontDesign font = {}) {
    auto row = Row(ControlKind::Label, name, parent, bounds, caption);
    row.font = font;
    return row;
}

// The accessible name is the wording of the label beside the edit. It is left out for scratch and
// hidden edits, which have no such label.
ControlDesign EditBox(std::string_view name, std::string_view parent, Bounds bounds,
                      std::string_view text, std::string_view accessibleName = {}) {
    auto row = Row(ControlKind::Edit, name, parent, bounds, text);
    row.accessibleName = accessibleName;
    return row;
}

// The starting value is given in one of two ways: an index into the items, or index -1 with a text
// of its own, as cbb_Baud does with "9600". The items come by value and are moved into the row, so
// a caller can pass a shared list without losing it.
ControlDesign Combo(std::string_view name, std::string_view parent, Bounds bounds, ComboStyle style,
                    std::vector<std::string_view> items, int itemIndex,
                    std::string_view accessibleName, std::string_view text = {}) {
    auto row = Row(ControlKind::ComboBox, name, parent, bounds, text);
    row.comboStyle = style;
    row.items = std::move(items);
    row.itemIndex = itemIndex;
    row.accessibleName = accessibleName;
    return row;
}

ControlDesign ButtonRow(std::string_view name, std::string_view parent, Bounds bounds,
                        std::string_view caption) {
    return Row(ControlKind::Button, name, parent, bounds, caption);
}

ControlDesign Check(std::string_view name, std::string_view parent, Bounds bounds,
                    std::string_view caption) {
    return Row(ControlKind::CheckBox, name, parent, bounds, caption);
}

// Lamps have a fixed size of 20 by 20 px, so a caller gives only the corner: 240, 28 becomes the
// bounds {240, 28, 20, 20}.
ControlDesign Indicator(std::string_view name, std::string_view parent, int x, int y,
                        ShapeKind shape) {
    auto row = Row(ControlKind::Shape, name, parent, {x, y, 20, 20});
    row.shape = shape;
    return row;
}

// Copies the shared columns into the row, since each ControlDesign owns its column list. Both
// grids start with the same rows and columns and differ in name, bounds and accessible name.
ControlDesign FloorGrid(std::string_view name, Bounds bounds, std::string_view accessibleName) {
    auto row = Row(ControlKind::Grid, name, kWindow, bounds);
    row.columns = FloorGridColumns();
    row.rowCount = kFloorGridRows;
    row.rowHeight = kFloorGridRowHeight;
    row.accessibleName = accessibleName;
    return row;
}

// A timer has nothing to draw, so its bounds stay zero. The interval is not set here: the 1000 ms
// default of ControlDesign is what makes the timers tick every second, and changing that default
// would change them all.
ControlDesign Clock(std::string_view name) {
    return Row(ControlKind::Timer, name, kWindow, {});
}

// Takes the row by value and hands it back, so it can wrap any factory call inside Rows::Add. It
// marks this one row; the children of a hidden group are wrapped one by one as well.
ControlDesign Hidden(ControlDesign row) {
    row.visible = false;
    return row;
}

ControlDesign ReadOnly(ControlDesign row) {
    row.readOnly = true;
    return row;
}

// The rows of the window in design order: parents before their children, and lower before
// upper where controls overlap. Each row carries its role, so the designer's names read as
// what they are.
class Rows {
public:
    // Asking for the role here, apart from the factories, means that no control can be added
    // without one. Rows are appended as they come, with no check for a repeated name or for a
    // parent that has not been added yet.
    void Add(ControlDesign row, std::string_view role) {
        row.role = role;
        rows_.push_back(std::move(row));
    }
    // Moves the vector out rather than copying it, so call it once, after the last Add; the
    // collector's contents are not to be relied on afterwards.
    std::vector<ControlDesign> Take() { return std::move(rows_); }

private:
    std::vector<ControlDesign> rows_;
};

// Geometry conventions of the groups below: a caption label sits 3 px lower than the edit or
// drop-down it names so their baselines meet, and buttons are 2 px higher than edits.

// "打开串口": the port and its rate, and the rate scan.
void PortGroup(Rows& rows) {
    // A leftover caption the port group was laid over; it stays in the window, covered.
    rows.Add(Text("Label118", kWindow, {40, 40, 48, 13}, "PM10："), "unused caption, covered");

    // One constant serves as the group's name and as the parent of its controls, here and in the
    // other groups. Renaming the group in this place keeps its children attached.
    constexpr std::string_view port = "GroupBox26";
    // Has to come after Label118 to cover it: the group spans x 24 to 401 and y 16 to 113, the
    // caption x 40 to 88 and y 40 to 53.
    rows.Add(Group(port, {24, 16, 377, 97}, "打开串口"), "serial port group");
    rows.Add(Text("Label4", port, {16, 31, 60, 13}, "端口："), "caption of the port list");
    // The list is fixed at nine ports and can't be typed into, so a port above COM9 needs a new
    // item here. Index 0 makes COM1 the starting choice.
    rows.Add(Combo("cbb_Com", port, {80, 28, 145, 21}, ComboStyle::PickOnly,
                   {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9"}, 0,
                   "端口"),
             "serial port to open");
    rows.Add(Indicator("shp_Com", port, 240, 28, ShapeKind::Circle), "port open lamp");
    rows.Add(ButtonRow("btn_Com", port, {280, 26, 81, 25}, kOpenPortCaption),
             "open or close the port");
    rows.Add(Text("Label9", port, {16, 63, 60, 13}, "波特率："), "caption of the line rate");
    // Starts from the text "9600" with no item selected. Code that reads the index before a choice
    // is made gets -1, so the text is what holds the rate at the start.
    rows.Add(Combo("cbb_Baud", port, {80, 60, 145, 21}, ComboStyle::Editable, BaudRateItems(), -1,
                   "波特率", "9600"),
             "line rate to open the port at, bit/s");
    rows.Add(Indicator("Shape_baut", port, 240, 60, ShapeKind::Square),
             "rate scan running lamp (the scan state)");
    rows.Add(ButtonRow("Button12", port, {280, 58, 81, 25}, "波特率查询"),
             "scan every rate for the sensor");
}

// "基本参数配置": the sensor's bus address and line rate.
void BusSettingsGroup(Rows& rows) {
    constexpr std::string_view link = "grp1";
    rows.Add(Group(link, {24, 120, 377, 169}, "基本参数配置"), "bus settings group");
    rows.Add(Text("Label10", link, {16, 31, 76, 13}, "设备ID："), "caption of the address");
    // The text is hexadecimal: "10" typed here stands for address 16.
    rows.Add(EditBox("Edit3", link, {96, 28, 121, 21}, "01", "设备ID"),
             "device address of every request, hex");
    rows.Add(ButtonRow("Button4", link, {240, 26, 105, 25}, "查询设备ID "),
             "ask the sensor for its address");
    // A panel 2 px high serves as a horizontal line between the query above it and the settings
    // below.
    rows.Add(Row(ControlKind::Panel, "Panel1", link, {8, 64, 361, 2}), "divider");
    rows.Add(Text("Label14", link, {16, 82, 76, 13}, "ID设置为："), "caption of the new address");
    rows.Add(EditBox("Edit6", link, {96, 79, 121, 21}, "02", "ID设置为"), "new address, hex");
    rows.Add(ButtonRow("Button5", link, {240, 77, 105, 25}, "设置ID "),
             "give the sensor the new address");
    rows.Add(Row(ControlKind::Panel, "Panel2", link, {8, 115, 361, 2}), "divider");
    rows.Add(Text("Label18", link, {16, 134, 76, 13}, "波特率改为："), "caption of the new rate");
    // The index matters here, not just the text. The starting index 3 agrees with the "03" in the
    // hidden Edit13, which holds the rate code to send, so change the two together.
    rows.Add(Combo("ComboBox1", link, {96, 131, 121, 21}, ComboStyle::Editable, BaudRateItems(), 3,
                   "波特率改为"),
             "new line rate; its index is the rate code");
    rows.Add(ButtonRow("Button6", link, {240, 129, 105, 25}, "设置波特率"),
             "move the sensor to the new rate");
}

// "楼层检测模式": how the sensor finds floor heights.
void DetectionModeGroup(Rows& rows) {
    constexpr std::string_view detection = "GroupBox7";
    rows.Add(Group(detection, {24, 296, 377, 65}, "楼层检测模式"), "floor detection mode group");
    rows.Add(Text("Label8", detection, {16, 31, 60, 13}, "模式选择"), "caption of the mode");
    // The item order fixes the meaning of the index: 0 is automatic recognition, 1 the manually
    // configured heights. The box starts at 0 whatever mode the sensor is in, until it is read or
    // changed.
    rows.Add(Combo("cbb_moshi", detection, {80, 28, 145, 21}, ComboStyle::Editable,
                   {"自动识别层高模式", "手动配置层高模式"}, 0, "楼层检测模式"),
             "detection mode: automatic or configured heights");
    rows.Add(ButtonRow("Button2", detection, {236, 26, 60, 25}, "设置"),
             "write the detection mode");
    rows.Add(ButtonRow("Button16", detection, {304, 26, 60, 25}, "读取"),
             "read the detection mode");
}

// "楼层显示模式": which floor number the sensor reports.
void DisplayModeGroup(Rows& rows) {
    constexpr std::string_view display = "GroupBox4";
    rows.Add(Group(display, {24, 368, 377, 65}, "楼层显示模式"), "floor display mode group");
    rows.Add(Text("Label30", display, {16, 31, 60, 13}, "模式选择"), "caption of the mode");
    // Index 0 is the physical floor and 1 the display floor. As the live status sets this box too,
    // a choice that has not been written yet may be replaced while polling runs.
    rows.Add(Combo("ComboBox3", display, {80, 28, 145, 21}, ComboStyle::Editable,
                   {"物理层", "显示层"}, 0, "楼层显示模式"),
             "display mode: physical or display floors; also set by the live status");
    rows.Add(ButtonRow("Button11", display, {236, 26, 60, 25}, "设置"), "write the display mode");
    rows.Add(ButtonRow("Button17", display, {304, 26, 60, 25}, "读取"), "read the display mode");
}

// "卡层异常判定值": the stuck-floor thresholds.
void StuckFloorGroup(Rows& rows) {
    constexpr std::string_view stuck = "GroupBox2";
    rows.Add(Group(stuck, {24, 440, 377, 65}, "卡层异常判定值"), "stuck-floor thresholds group");
    rows.Add(Text("Label29", stuck, {12, 25, 28, 13}, "最大"), "caption of the largest");
    // Thresholds are whole tenths of a g: 15 in this box means 1.5 g.
    rows.Add(EditBox("Edit11", stuck, {44, 22, 60, 21}, "0", "最大"),
             "largest stuck-floor threshold, 0.1 g");
    rows.Add(Text("Label63", stuck, {116, 25, 28, 13}, "最小"), "caption of the smallest");
    rows.Add(EditBox("Edit18", stuck, {148, 22, 60, 21}, "0", "最小"),
             "smallest stuck-floor threshold, 0.1 g");
    // One unit label serves both edits. It stands under the first, at the same x of 44, and ends
    // at y 59 inside the 65 px high group.
    rows.Add(Text("Label32", stuck, {44, 46, 60, 13}, "*0.1g"), "unit of the thresholds");
    rows.Add(ButtonRow("Button10", stuck, {236, 20, 60, 25}, "设置"), "write both thresholds");
    rows.Add(ButtonRow("Button15", stuck, {304, 20, 60, 25}, "读取"), "read both thresholds");
}

// "通信数据展示": the traffic log, with the request builder's scratch edits laid under it.
void TrafficLogGroup(Rows& rows) {
    // Left in the window but laid under the log group, which covers them.
    rows.Add(EditBox("Edit72", kWindow, {24, 600, 33, 21}, "00"),
             "scratch: register low byte of the request being built");
    // These two edits are not marked hidden; being covered is what keeps them out of sight. Keep
    // them ahead of the log group, which spans x 24 to 961 and y 512 to 673 around their y 600 to
    // 621.
    rows.Add(EditBox("Edit73", kWindow, {64, 600, 33, 21}, "01"),
             "scratch: value text of the request being built");

    constexpr std::string_view log = "GroupBox29";
    rows.Add(Group(log, {24, 512, 937, 161}, "通信数据展示"), "traffic log group");
    // Built in a local variable because no factory covers a memo and its accessible name must be
    // set before the row is handed over.
    auto memo = Row(ControlKind::Memo, "Memo_MSG", log, {16, 24, 905, 121});
    memo.accessibleName = "通信数据展示";
    rows.Add(std::move(memo), "traffic log: every frame sent and received");
}

// "实时状态": the live status block, two columns of values and the polling buttons.
void LiveStatusGroup(Rows& rows) {
    constexpr std::string_view live = "GroupBox1";
    rows.Add(Group(live, {408, 16, 233, 489}, "实时状态"), "live status group");
    // Separates the two columns: the left one runs from x 8 to 112, the right one from 124 to 228,
    // and this 2 px line stands between them at 116.
    rows.Add(Row(ControlKind::Panel, "Panel3", live, {116, 30, 2, 352}), "divider");
    // left column
    rows.Add(Text("Label1", live, {8, 28, 84, 20}, "当前楼层：", kCaptionBold),
             "caption of the current floor");
    // The caption before it is 84 px wide rather than the usual 104, so that it ends at x 92 where
    // this lamp begins. The lamp then fills the column up to 112.
    rows.Add(Indicator("Shape2", live, 92, 28, ShapeKind::Square),
             "heartbeat lamp, toggles with each status reply");
    // The "88" here and in the labels below is a starting text, not a reading; it stays until a
    // value is written over it.
    rows.Add(Text("Label2", live, {8, 48, 104, 36}, "88", kLargeValue), "current (display) floor");
    rows.Add(Text("Label33", live, {8, 84, 104, 20}, "物理层：", kCaptionBold),
             "caption of the physical floor");
    rows.Add(Text("Label34", live, {8, 104, 104, 36}, "88", kLargeValue), "physical floor");
    rows.Add(Text("Label5", live, {8, 140, 104, 20}, "状态：", kCaptionBold),
             "caption of the direction");
    rows.Add(Text("Label6", live, {8, 160, 104, 28}, "停止", kValue),
             "direction of travel: stop, up, down");
    rows.Add(Text("Label56", live, {8, 188, 104, 20}, "开关门：", kCaptionBold),
             "caption of the door");
    rows.Add(Text("Label57", live, {8, 208, 104, 28}, "关门", kValue), "door open or closed");
    rows.Add(Text("Label54", live, {8, 236, 104, 20}, "高度：m", kCaptionBold),
             "caption of the height");
    rows.Add(Text("Label55", live, {8, 256, 104, 36}, "88", kLargeValue), "car height, m");
    rows.Add(Text("Label25", live, {8, 292, 104, 20}, "速度：", kCaptionBold),
             "caption of the speed");
    rows.Add(Text("Label27", live, {8, 312, 60, 28}, "0", kValue), "car speed, m/s");
    // Set 4 px lower than the number because it is less tall. The number covers y 312 to 340 and
    // the unit 316 to 336, so both are centred on y 326. Move them together.
    rows.Add(Text("Label28", live, {68, 316, 44, 20}, "m/s", kCaptionBold), "unit of the speed");
    // In this group check boxes display flags that the sensor reports; they are not settings to be
    // written. The enables that can be set are in GroupBox5.
    rows.Add(Check("CheckBox6", live, {8, 342, 106, 17}, "基站校准完成"),
             "flag: base station calibrated");
    rows.Add(Check("CheckBox7", live, {8, 364, 106, 17}, "楼层校准完成"),
             "flag: floors calibrated");
    // right column
    rows.Add(Text("Label36", live, {124, 28, 104, 20}, "俯仰角：", kCaptionBold),
             "caption of the pitch");
    rows.Add(Text("Label37", live, {124, 48, 104, 36}, "88", kLargeValue), "pitch angle, degrees");
    rows.Add(Text("Label38", live, {124, 84, 104, 20}, "横滚角：", kCaptionBold),
             "caption of the roll");
    rows.Add(Text("Label39", live, {124, 104, 104, 36}, "88", kLargeValue), "roll angle, degrees");
    rows.Add(Text("Label40", live, {124, 140, 104, 20}, "震辐：", kCaptionBold),
             "caption of the vibration");
    rows.Add(Text("Label41", live, {124, 160, 104, 36}, "88", kLargeValue), "vibration amplitude");
    rows.Add(Check("CheckBox8", live, {124, 198, 104, 17}, "是否卡层"), "flag: stuck floor");
    rows.Add(Check("CheckBox9", live, {124, 220, 104, 17}, "触发极限"), "flag: limit triggered");
    rows.Add(Text("Label42", live, {124, 244, 104, 20}, "X加速度：", kCaptionBold),
             "caption of the X acceleration");
    rows.Add(Text("Label43", live, {124, 264, 104, 28}, "88", kValue), "X acceleration");
    rows.Add(Text("Label44", live, {124, 292, 104, 20}, "Y加速度：", kCaptionBold),
             "caption of the Y acceleration");
    rows.Add(Text("Label45", live, {124, 312, 104, 28}, "88", kValue), "Y acceleration");
    rows.Add(Text("Label46", live, {124, 340, 104, 20}, "Z加速度：", kCaptionBold),
             "caption of the Z acceleration");
    rows.Add(Text("Label47", live, {124, 360, 104, 28}, "88", kValue), "Z acceleration");
    // polling controls; the spare edit runs past the group's right edge
    rows.Add(EditBox("Edit19", live, {124, 398, 121, 21}, "Edit19"),
             "preview of the largest threshold's word");
    rows.Add(ButtonRow("Button7", live, {8, 396, 104, 25}, "单次索取"), "read live status once");
    // The period comes from Timer5, not from this button. Button3 is its counterpart and ends the
    // polling.
    rows.Add(ButtonRow("Button1", live, {8, 446, 104, 25}, "自动索取"),
             "read live status every second");
    rows.Add(ButtonRow("Button3", live, {124, 446, 100, 25}, "关闭索取"),
             "stop reading live status");
}

// "楼层设置": generation of the floor table, and its grid to the left.
void FloorSettingsGroup(Rows& rows) {
    // The grid belongs to the window, not to the group, so its bounds are window coordinates. It
    // ends at x 857, 15 px short of the group at 872.
    rows.Add(FloorGrid("AdvStringGrid1", {649, 24, 208, 481}, "楼层表"),
             "floor table: physical floor, display floor, height");

    constexpr std::string_view floors = "GroupBox28";
    rows.Add(Group(floors, {872, 24, 225, 241}, "楼层设置"), "floor settings group");
    rows.Add(Text("Label7", floors, {8, 26, 97, 13}, "最低层："), "caption of the lowest floor");
    rows.Add(Text("Label11", floors, {116, 26, 97, 13}, "最高层："),
             "caption of the highest floor");
    rows.Add(EditBox("Edit63", floors, {8, 42, 97, 21}, "-2", "最低层"),
             "lowest floor of the building");
    rows.Add(EditBox("Edit64", floors, {116, 42, 97, 21}, "20", "最高层"),
             "highest floor of the building");
    rows.Add(Text("Label70", floors, {8, 76, 97, 13}, "总层数："), "caption of the total");
    // The starting total agrees with the limits above for a building without a floor 0: -2 and -1
    // make 2 floors, 1 to 20 make 20, together 22. Change the three starting texts together.
    rows.Add(EditBox("Edit65", floors, {8, 92, 60, 21}, "22", "总层数"), "total floors N");
    rows.Add(ButtonRow("Button9", floors, {74, 90, 80, 25}, "设置总层数"),
             "write the total floors");
    rows.Add(ButtonRow("Button14", floors, {160, 90, 56, 25}, "读取"), "read the total floors");
    rows.Add(Text("Label24", floors, {8, 128, 70, 13}, "默认层高："),
             "caption of the default height");
    rows.Add(Check("CheckBox2", floors, {96, 126, 120, 17}, "是否配置层高"),
             "heights configured, else all 0");
    // Counts tenths of a metre, so the starting 28 is a floor height of 2.8 m.
    rows.Add(EditBox("Edit16", floors, {8, 146, 60, 21}, "28", "默认层高"),
             "default floor height, 0.1 m");
    rows.Add(Text("Label48", floors, {74, 150, 60, 13}, "*0.1 米"), "unit of the height");
    // Changes how many floors the same limits describe: -2 to 20 is 22 floors without a floor 0
    // and 23 with it.
    rows.Add(Check("CheckBox1", floors, {8, 200, 90, 17}, "有无0层"), "the building has a floor 0");
    rows.Add(ButtonRow("Button21", floors, {116, 196, 97, 25}, "生成序列"),
             "generate the floor table");
}

// "请在列表选择": the selected row of the floor table, edited and renumbered.
void RowSelectionGroup(Rows& rows) {
    constexpr std::string_view selection = "GroupBox3";
    rows.Add(Group(selection, {872, 272, 225, 193}, "请在列表选择"), "selected row group");
    // The caption states the range of physical floors, which count from 0 without gaps: a total of
    // 22 gives 0 to 21. Display floors can be negative and may skip 0.
    rows.Add(Text("Label26", selection, {8, 26, 200, 13}, "物理层：(0-总层数-1)"),
             "caption of the selected physical floor");
    // Read-only because the physical floor identifies the row being edited; the display floor and
    // the height are the parts the user may change. "XX" stands here until a row is chosen.
    rows.Add(ReadOnly(EditBox("Edit69", selection, {8, 42, 97, 21}, "XX", "物理层")),
             "physical floor of the selected row");
    rows.Add(Text("Label67", selection, {8, 76, 97, 13}, "显示层："),
             "caption of the display floor");
    rows.Add(EditBox("Edit67", selection, {8, 92, 97, 21}, "XX", "显示层"),
             "display floor of the selected row");
    rows.Add(Text("Label31", selection, {8, 126, 97, 13}, "层高："), "caption of the height");
    // Uses the same tenths of a metre as the default height in Edit16, so 35 means 3.5 m.
    rows.Add(EditBox("Edit10", selection, {8, 142, 97, 21}, "XX", "层高"),
             "height of the selected row, 0.1 m");
    rows.Add(ButtonRow("Button18", selection, {120, 114, 89, 25}, "更新"),
             "renumber the table from the selected row");

    // The spare button was dropped onto the download button's upper left corner and stays on
    // top of it.
    rows.Add(ButtonRow("Button22", kWindow, {912, 472, 129, 33}, "发送楼层配置"),
             "download the floor table to the sensor");
    // Added after Button22 so that it stays above it. The two share x 912 to 947 and y 472 to 489;
    // with the order reversed, the download button would cover that corner.
    rows.Add(ButtonRow("Button27", kWindow, {872, 464, 75, 25}, "Button27"),
             "preview the largest threshold's word");
}

// "设备配置信息：": the sensor's copy of the floor table, read in three steps.
void DeviceTableColumn(Rows& rows) {
    rows.Add(Text("Label53", kWindow, {1112, 8, 120, 13}, "设备配置信息：", kBold),
             "caption of the device's floor table");
    // Shares the column layout and starting rows of AdvStringGrid1, so the device's table can be
    // compared with the local one line by line. It is taller, 681 px against 481.
    rows.Add(FloorGrid("AdvStringGrid2", {1113, 24, 208, 681}, "设备配置信息"),
             "the sensor's floor table as read back");
    rows.Add(Text("Label49", kWindow, {1328, 24, 121, 13}, "总楼层："),
             "caption of the device floor count");
    // The starting "10" agrees with the ten empty floors the grid begins with.
    rows.Add(EditBox("Edit17", kWindow, {1328, 40, 121, 21}, "10", "总楼层"),
             "floors to read back");
    // The numbers show the order in which to press the buttons: the floor count first, then the
    // display floors, then the heights. Keep them in step with the buttons if a read is added or
    // moved.
    rows.Add(Text("Label50", kWindow, {1328, 84, 14, 13}, "1.", kBold), "step number");
    rows.Add(ButtonRow("Button19", kWindow, {1344, 78, 105, 25}, "读取总楼层"),
             "read the device's floor count");
    rows.Add(Text("Label51", kWindow, {1328, 124, 14, 13}, "2.", kBold), "step number");
    rows.Add(ButtonRow("Button20", kWindow, {1344, 118, 105, 25}, "读取显示层"),
             "read the device's display floors");
    rows.Add(Text("Label52", kWindow, {1328, 164, 14, 13}, "3.", kBold), "step number");
    rows.Add(ButtonRow("Button23", kWindow, {1344, 158, 105, 25}, "读取层高"),
             "read the device's floor heights");
}

// "特殊功能使能": the detection enables.
void EnablesGroup(Rows& rows) {
    constexpr std::string_view enables = "GroupBox5";
    rows.Add(Group(enables, {1328, 256, 121, 145}, "特殊功能使能"), "detection enables group");
    rows.Add(Check("CheckBox3", enables, {8, 24, 105, 17}, "开关门检测"), "door detection enabled");
    rows.Add(Check("CheckBox4", enables, {8, 48, 105, 17}, "卡层检测"),
             "stuck-floor detection enabled");
    rows.Add(Check("CheckBox5", enables, {8, 72, 105, 17}, "极限检测"), "limit detection enabled");
    // Set and read each cover the three boxes as a set; there is no button for a single enable.
    rows.Add(ButtonRow("Button24", enables, {8, 106, 50, 25}, "设置"), "write the three enables");
    rows.Add(ButtonRow("Button25", enables, {63, 106, 50, 25}, "读取"), "read the three enables");
}

// "程序版本": the firmware version.
void VersionGroup(Rows& rows) {
    constexpr std::string_view version = "GroupBox6";
    rows.Add(Group(version, {1328, 416, 121, 105}, "程序版本"), "firmware version group");
    // The text is hexadecimal, so a version may contain the letters A to F and should not be
    // parsed as a decimal number.
    rows.Add(Text("Label58", version, {8, 26, 105, 28}, "0000", kValue),
             "firmware version, four hex digits");
    rows.Add(ButtonRow("Button26", version, {8, 66, 105, 25}, "读取"), "read the firmware version");
}

// "加速度辅助": the acceleration extremes of the last ten minutes.
void AccelerationGroup(Rows& rows) {
    constexpr std::string_view extremes = "GroupBox8";
    rows.Add(Group(extremes, {1328, 536, 121, 105}, "加速度辅助"), "acceleration extremes group");
    // This group has labels only and no read button, so nothing in it starts a request.
    rows.Add(Text("Label59", extremes, {8, 20, 105, 13}, "10分最大a："),
             "caption of the largest acceleration");
    rows.Add(Text("Label61", extremes, {8, 34, 105, 28}, "88", kValue),
             "largest acceleration of the last ten minutes");
    rows.Add(Text("Label60", extremes, {8, 60, 105, 13}, "10分最小a："),
             "caption of the smallest acceleration");
    rows.Add(Text("Label62", extremes, {8, 74, 105, 28}, "88", kValue),
             "smallest acceleration of the last ten minutes");
}

// The summary read, the request counters and the status bar, directly on the window.
void CountersAndStatus(Rows& rows) {
    // The button ends at x 1177 while AdvStringGrid2 begins at 1113, and their heights overlap.
    // This function therefore has to run after DeviceTableColumn, or the grid would lie over the
    // button's right end.
    rows.Add(ButtonRow("Button13", kWindow, {976, 624, 201, 33}, "读取配置（总监测显示）"),
             "read the configuration summary");
    rows.Add(Text("Label116", kWindow, {664, 684, 38, 13}, "读取："),
             "caption of the requests sent");
    rows.Add(EditBox("Edit75", kWindow, {704, 680, 89, 21}, "0", "读取"),
             "requests sent (ReadCount)");
    rows.Add(Text("Label117", kWindow, {800, 684, 38, 13}, "接收："),
             "caption of the replies accepted");
    rows.Add(EditBox("Edit76", kWindow, {840, 680, 89, 21}, "0", "接收"),
             "replies accepted (ReceiveCount)");

    // Only the height is given. The widths of its three panels, 180, 240 and 200 px, are part of
    // MainWindowDesign.
    rows.Add(Row(ControlKind::StatusBar, "StatusBar1", kWindow, {0, 0, 0, 19}),
             "status: last outcome, port state");
}

// Working variables of the requests: never shown, read and written by the handlers.
void HiddenWorkingControls(Rows& rows) {
    rows.Add(Hidden(EditBox("Edit_CMD", kWindow, {976, 664, 41, 21}, "")),
             "command code of the outstanding request");
    // The text comes from a function but is kept as a view, so the returned characters have to
    // live as long as the table. The same holds for the other frame texts below.
    rows.Add(Hidden(EditBox("Edit61", kWindow, {1024, 664, 145, 21}, BaudRateProbeText())),
             "rate probe frame, checksum included");
    rows.Add(Hidden(EditBox("Edit70", kWindow, {976, 688, 60, 21}, "Edit70")),
             "scratch: floor block quantity");
    rows.Add(Hidden(EditBox("Edit77", kWindow, {1040, 688, 60, 21}, "Edit77")),
             "scratch: floor block byte count");
    rows.Add(Hidden(EditBox("Edit78", kWindow, {1104, 688, 60, 21}, "Edit78")),
             "scratch: floor block values");
    // The user can't press a hidden button; the download is offered through the visible Button22.
    rows.Add(Hidden(ButtonRow("Button8", kWindow, {1176, 624, 75, 25}, "设置总层数2")),
             "first step of the floor download");

    // The frame pieces of the address and baud-rate requests live in a hidden group.
    constexpr std::string_view frames = "GroupBox27";
    // Has the same x range as the live status group and covers its part from y 296 to 505. As it
    // is added later, it would lie over the lower live values if it were made visible.
    rows.Add(Hidden(Group(frames, {408, 296, 233, 209}, "GroupBox27")),
             "hidden group of the fixed-text frames");
    rows.Add(Hidden(Text("Label12", frames, {8, 20, 40, 13}, "Label12")), "unused");
    rows.Add(Hidden(EditBox("Edit1", frames, {56, 16, 169, 21}, AddressQueryText())),
             "address query frame without checksum");
    rows.Add(Hidden(Text("Label13", frames, {8, 44, 40, 13}, "Label13")), "unused");
    rows.Add(Hidden(EditBox("Edit2", frames, {56, 40, 60, 21}, "Edit2")), "address query checksum");
    rows.Add(Hidden(EditBox("Edit4", frames, {8, 64, 33, 21}, "01")),
             "address the address change goes to");
    // The address change is put together from pieces: Edit4 gives the address byte, this body
    // gives four bytes (function, two for the register, value high byte), and the new address is
    // the value's low byte. That makes 1 + 4 + 1 = 6 bytes before the checksum.
    rows.Add(Hidden(EditBox("Edit5", frames, {48, 64, 89, 21}, SetAddressBodyText())),
             "address change body: function, register, value high byte");
    rows.Add(Hidden(EditBox("Edit7", frames, {144, 64, 33, 21}, "02")), "address change checksum");
    rows.Add(Hidden(Text("Label15", frames, {8, 92, 40, 13}, "Label15")), "unused");
    rows.Add(Hidden(EditBox("Edit8", frames, {56, 88, 169, 21}, "Edit8")),
             "address change frame without checksum");
    rows.Add(Hidden(EditBox("Edit9", frames, {8, 112, 33, 21}, "01")),
             "address the rate change goes to");
    // Follows the same scheme as the address change: Edit9 is the address byte, this is the
    // four-byte body, and the rate code in Edit13 is the value's low byte. The checksum in Edit14
    // covers those six bytes.
    rows.Add(Hidden(EditBox("Edit12", frames, {48, 112, 89, 21}, SetBaudRateBodyText())),
             "rate change body: function, register, value high byte");
    rows.Add(Hidden(EditBox("Edit13", frames, {144, 112, 33, 21}, "03")), "rate code to send");
    rows.Add(Hidden(EditBox("Edit14", frames, {184, 112, 33, 21}, "02")), "rate change checksum");
    rows.Add(Hidden(Text("Label16", frames, {8, 140, 40, 13}, "Label16")), "unused");
    rows.Add(Hidden(EditBox("Edit15", frames, {56, 136, 169, 21}, "Edit8")),
             "rate change frame without checksum");
    rows.Add(Hidden(Text("Label17", frames, {8, 164, 40, 13}, "Label17")), "unused");
    rows.Add(Hidden(Text("Label19", frames, {8, 184, 40, 13}, "Label19")), "unused");
}

// Remnants of earlier versions: kept so the window keeps every name it ever had.
void Remnants(Rows& rows) {
    // The first entry names the type and the plain braces after it are converted to that type, so
    // whichever entry stands first must keep std::tuple. Each name is also the edit's starting
    // text.
    for (const auto& [name, x, y] : {std::tuple{"Edit46", 1176, 656},
                                     {"Edit47", 1240, 656},
                                     {"Edit58", 1176, 680},
                                     {"Edit59", 1240, 680},
                                     {"Edit60", 1176, 704},
                                     {"Edit62", 1240, 704},
                                     {"Edit66", 872, 680},
                                     {"Edit74", 936, 680},
                                     {"Edit79", 1000, 680}})
        rows.Add(Hidden(EditBox(name, kWindow, {x, y, 60, 21}, name)), "unused");
    // A pair is enough because these labels share y 8. They stand 48 px apart, 40 px wide with a
    // gap of 8.
    for (const auto& [name, x] : {std::pair{"Label3", 408},
                                  {"Label35", 456},
                                  {"Label20", 504},
                                  {"Label21", 552},
                                  {"Label22", 600},
                                  {"Label23", 648},
                                  {"Label65", 696},
                                  {"Label66", 744}})
        rows.Add(Hidden(Text(name, kWindow, {x, 8, 40, 13}, name)), "unused");
    rows.Add(Hidden(Indicator("shp_Test", kWindow, 376, 680, ShapeKind::Circle)), "unused");
    rows.Add(Hidden(Indicator("Shape1", kWindow, 400, 680, ShapeKind::Square)), "unused");
    rows.Add(Hidden(Row(ControlKind::Image, "ImageWord", kWindow, {1176, 8, 32, 32})), "unused");
    rows.Add(Hidden(Row(ControlKind::ProgressBar, "ProgressBar1", kWindow, {24, 680, 150, 17})),
             "unused");
}

// Rows for timers carry an interval but no running state, so the design does not say which of them
// tick at the start.
void Timers(Rows& rows) {
    rows.Add(Clock("Timer_baut"), "rate scan: next rate every second");
    rows.Add(Clock("Timer5"), "live status polling, every second");
    for (const auto* name : {"Timer1", "Timer2", "Timer3", "Timer4", "Timer6"})
        rows.Add(Clock(name), "unused");
}

// The order of the calls is the stacking order across areas, so moving a call can change which
// control is on top. Add a new area after those it should cover. Take comes last because it
// empties the collector.
std::vector<ControlDesign> BuildMainForm() {
    Rows rows;
    PortGroup(rows);
    BusSettingsGroup(rows);
    DetectionModeGroup(rows);
    DisplayModeGroup(rows);
    StuckFloorGroup(rows);
    TrafficLogGroup(rows);
    LiveStatusGroup(rows);
    FloorSettingsGroup(rows);
    RowSelectionGroup(rows);
    DeviceTableColumn(rows);
    EnablesGroup(rows);
    VersionGroup(rows);
    AccelerationGroup(rows);
    CountersAndStatus(rows);
    HiddenWorkingControls(rows);
    Remnants(rows);
    Timers(rows);
    return rows.Take();
}

} // namespace

const WindowDesign& MainWindowDesign() {
    // The outer size includes the title bar and borders, so the client area that the bounds refer
    // to is smaller than 1481 by 764. The rightmost visible controls end at x 1449; check this
    // width when placing anything beyond them.
    static const WindowDesign window{"Veltrano V2.2", 265, 212, 1481, 764, 8, {180, 240, 200}};
    return window;
}

// The table is built on the first call, and later calls return the same one, so references and
// views taken from it stay valid. It holds starting values only and can't be changed through the
// returned reference.
const std::vector<ControlDesign>& MainFormDesign() {
    static const std::vector<ControlDesign> rows = BuildMainForm();
    return rows;
}

// Keeps the order of sensor::kBaudRates, so position n in a drop-down is position n in that table.
// Inserting or reordering rates there shifts the codes and the rate that ComboBox1 starts with at
// index 3.
const std::vector<std::string_view>& BaudRateItems() {
    static const std::vector<std::string_view> rates(sensor::kBaudRates.begin(),
                                                     sensor::kBaudRates.end());
    return rates;
}

} // namespace veltrano

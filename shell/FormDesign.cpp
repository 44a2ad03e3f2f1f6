#include "shell/FormDesign.h"

#include "shell/PortTexts.h"

#include <utility>

namespace veltrano {
namespace {

// Type sizes of the live status block: large numbers for what is read at a glance from a
// distance, smaller ones for the rest, and bold captions so the two columns stay readable.
constexpr FontDesign kLargeValue{29, true};
constexpr FontDesign kValue{21, true};
constexpr FontDesign kCaptionBold{16, true};
constexpr FontDesign kBold{0, true};

constexpr std::string_view kWindow; // the window's client area

// Both floor grids show the same table, so they share one column layout.
const std::vector<GridColumnDesign>& FloorGridColumns() {
    static const std::vector<GridColumnDesign> columns{
        {"物理层", 53}, {"显示层", 72}, {"层高", 64}};
    return columns;
}
constexpr int kFloorGridRows = 11; // the header row and ten empty floors
constexpr int kFloorGridRowHeight = 20;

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

ControlDesign Group(std::string_view name, Bounds bounds, std::string_view caption) {
    return Row(ControlKind::GroupBox, name, kWindow, bounds, caption);
}

ControlDesign Text(std::string_view name, std::string_view parent, Bounds bounds,
                   std::string_view caption, FontDesign font = {}) {
    auto row = Row(ControlKind::Label, name, parent, bounds, caption);
    row.font = font;
    return row;
}

ControlDesign EditBox(std::string_view name, std::string_view parent, Bounds bounds,
                      std::string_view text, std::string_view accessibleName = {}) {
    auto row = Row(ControlKind::Edit, name, parent, bounds, text);
    row.accessibleName = accessibleName;
    return row;
}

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

ControlDesign Indicator(std::string_view name, std::string_view parent, int x, int y,
                        ShapeKind shape) {
    auto row = Row(ControlKind::Shape, name, parent, {x, y, 20, 20});
    row.shape = shape;
    return row;
}

ControlDesign FloorGrid(std::string_view name, Bounds bounds, std::string_view accessibleName) {
    auto row = Row(ControlKind::Grid, name, kWindow, bounds);
    row.columns = FloorGridColumns();
    row.rowCount = kFloorGridRows;
    row.rowHeight = kFloorGridRowHeight;
    row.accessibleName = accessibleName;
    return row;
}

ControlDesign Clock(std::string_view name) {
    return Row(ControlKind::Timer, name, kWindow, {});
}

ControlDesign Hidden(ControlDesign row) {
    row.visible = false;
    return row;
}

ControlDesign ReadOnly(ControlDesign row) {
    row.readOnly = true;
    return row;
}

// Geometry conventions of the groups below: a caption label sits 3 px lower than the edit or
// drop-down it names so their baselines meet, and buttons are 2 px higher than edits.
std::vector<ControlDesign> BuildMainForm() {
    const auto& baud = BaudRateItems();
    std::vector<ControlDesign> rows;
    const auto add = [&rows](ControlDesign row) { rows.push_back(std::move(row)); };

    // A leftover caption the port group was laid over; it stays in the window, covered.
    add(Text("Label118", kWindow, {40, 40, 48, 13}, "PM10："));

    constexpr std::string_view port = "GroupBox26";
    add(Group(port, {24, 16, 377, 97}, "打开串口"));
    add(Text("Label4", port, {16, 31, 60, 13}, "端口："));
    add(Combo("cbb_Com", port, {80, 28, 145, 21}, ComboStyle::PickOnly,
              {"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9"}, 0, "端口"));
    add(Indicator("shp_Com", port, 240, 28, ShapeKind::Circle));
    add(ButtonRow("btn_Com", port, {280, 26, 81, 25}, kOpenPortCaption));
    add(Text("Label9", port, {16, 63, 60, 13}, "波特率："));
    add(Combo("cbb_Baud", port, {80, 60, 145, 21}, ComboStyle::Editable, baud, -1, "波特率",
              "9600"));
    add(Indicator("Shape_baut", port, 240, 60, ShapeKind::Square));
    add(ButtonRow("Button12", port, {280, 58, 81, 25}, "波特率查询"));

    constexpr std::string_view link = "grp1";
    add(Group(link, {24, 120, 377, 169}, "基本参数配置"));
    add(Text("Label10", link, {16, 31, 76, 13}, "设备ID："));
    add(EditBox("Edit3", link, {96, 28, 121, 21}, "01", "设备ID"));
    add(ButtonRow("Button4", link, {240, 26, 105, 25}, "查询设备ID "));
    add(Row(ControlKind::Panel, "Panel1", link, {8, 64, 361, 2}));
    add(Text("Label14", link, {16, 82, 76, 13}, "ID设置为："));
    add(EditBox("Edit6", link, {96, 79, 121, 21}, "02", "ID设置为"));
    add(ButtonRow("Button5", link, {240, 77, 105, 25}, "设置ID "));
    add(Row(ControlKind::Panel, "Panel2", link, {8, 115, 361, 2}));
    add(Text("Label18", link, {16, 134, 76, 13}, "波特率改为："));
    add(Combo("ComboBox1", link, {96, 131, 121, 21}, ComboStyle::Editable, baud, 3, "波特率改为"));
    add(ButtonRow("Button6", link, {240, 129, 105, 25}, "设置波特率"));

    constexpr std::string_view detection = "GroupBox7";
    add(Group(detection, {24, 296, 377, 65}, "楼层检测模式"));
    add(Text("Label8", detection, {16, 31, 60, 13}, "模式选择"));
    add(Combo("cbb_moshi", detection, {80, 28, 145, 21}, ComboStyle::Editable,
              {"自动识别层高模式", "手动配置层高模式"}, 0, "楼层检测模式"));
    add(ButtonRow("Button2", detection, {236, 26, 60, 25}, "设置"));
    add(ButtonRow("Button16", detection, {304, 26, 60, 25}, "读取"));

    constexpr std::string_view display = "GroupBox4";
    add(Group(display, {24, 368, 377, 65}, "楼层显示模式"));
    add(Text("Label30", display, {16, 31, 60, 13}, "模式选择"));
    add(Combo("ComboBox3", display, {80, 28, 145, 21}, ComboStyle::Editable, {"物理层", "显示层"},
              0, "楼层显示模式"));
    add(ButtonRow("Button11", display, {236, 26, 60, 25}, "设置"));
    add(ButtonRow("Button17", display, {304, 26, 60, 25}, "读取"));

    constexpr std::string_view stuck = "GroupBox2";
    add(Group(stuck, {24, 440, 377, 65}, "卡层异常判定值"));
    add(Text("Label29", stuck, {12, 25, 28, 13}, "最大"));
    add(EditBox("Edit11", stuck, {44, 22, 60, 21}, "0", "最大"));
    add(Text("Label63", stuck, {116, 25, 28, 13}, "最小"));
    add(EditBox("Edit18", stuck, {148, 22, 60, 21}, "0", "最小"));
    add(Text("Label32", stuck, {44, 46, 60, 13}, "*0.1g"));
    add(ButtonRow("Button10", stuck, {236, 20, 60, 25}, "设置"));
    add(ButtonRow("Button15", stuck, {304, 20, 60, 25}, "读取"));

    // Working edits of the request builder: left in the window but laid under the log group,
    // which covers them.
    add(EditBox("Edit72", kWindow, {24, 600, 33, 21}, "00"));
    add(EditBox("Edit73", kWindow, {64, 600, 33, 21}, "01"));

    constexpr std::string_view log = "GroupBox29";
    add(Group(log, {24, 512, 937, 161}, "通信数据展示"));
    auto memo = Row(ControlKind::Memo, "Memo_MSG", log, {16, 24, 905, 121});
    memo.accessibleName = "通信数据展示";
    add(std::move(memo));

    constexpr std::string_view live = "GroupBox1";
    add(Group(live, {408, 16, 233, 489}, "实时状态"));
    add(Row(ControlKind::Panel, "Panel3", live, {116, 30, 2, 352}));
    // left column
    add(Text("Label1", live, {8, 28, 84, 20}, "当前楼层：", kCaptionBold));
    add(Indicator("Shape2", live, 92, 28, ShapeKind::Square));
    add(Text("Label2", live, {8, 48, 104, 36}, "88", kLargeValue));
    add(Text("Label33", live, {8, 84, 104, 20}, "物理层：", kCaptionBold));
    add(Text("Label34", live, {8, 104, 104, 36}, "88", kLargeValue));
    add(Text("Label5", live, {8, 140, 104, 20}, "状态：", kCaptionBold));
    add(Text("Label6", live, {8, 160, 104, 28}, "停止", kValue));
    add(Text("Label56", live, {8, 188, 104, 20}, "开关门：", kCaptionBold));
    add(Text("Label57", live, {8, 208, 104, 28}, "关门", kValue));
    add(Text("Label54", live, {8, 236, 104, 20}, "高度：m", kCaptionBold));
    add(Text("Label55", live, {8, 256, 104, 36}, "88", kLargeValue));
    add(Text("Label25", live, {8, 292, 104, 20}, "速度：", kCaptionBold));
    add(Text("Label27", live, {8, 312, 60, 28}, "0", kValue));
    add(Text("Label28", live, {68, 316, 44, 20}, "m/s", kCaptionBold));
    add(Check("CheckBox6", live, {8, 342, 106, 17}, "基站校准完成"));
    add(Check("CheckBox7", live, {8, 364, 106, 17}, "楼层校准完成"));
    // right column
    add(Text("Label36", live, {124, 28, 104, 20}, "俯仰角：", kCaptionBold));
    add(Text("Label37", live, {124, 48, 104, 36}, "88", kLargeValue));
    add(Text("Label38", live, {124, 84, 104, 20}, "横滚角：", kCaptionBold));
    add(Text("Label39", live, {124, 104, 104, 36}, "88", kLargeValue));
    add(Text("Label40", live, {124, 140, 104, 20}, "震辐：", kCaptionBold));
    add(Text("Label41", live, {124, 160, 104, 36}, "88", kLargeValue));
    add(Check("CheckBox8", live, {124, 198, 104, 17}, "是否卡层"));
    add(Check("CheckBox9", live, {124, 220, 104, 17}, "触发极限"));
    add(Text("Label42", live, {124, 244, 104, 20}, "X加速度：", kCaptionBold));
    add(Text("Label43", live, {124, 264, 104, 28}, "88", kValue));
    add(Text("Label44", live, {124, 292, 104, 20}, "Y加速度：", kCaptionBold));
    add(Text("Label45", live, {124, 312, 104, 28}, "88", kValue));
    add(Text("Label46", live, {124, 340, 104, 20}, "Z加速度：", kCaptionBold));
    add(Text("Label47", live, {124, 360, 104, 28}, "88", kValue));
    // polling controls; the spare edit runs past the group's right edge
    add(EditBox("Edit19", live, {124, 398, 121, 21}, "Edit19"));
    add(ButtonRow("Button7", live, {8, 396, 104, 25}, "单次索取"));
    add(ButtonRow("Button1", live, {8, 446, 104, 25}, "自动索取"));
    add(ButtonRow("Button3", live, {124, 446, 100, 25}, "关闭索取"));

    add(FloorGrid("AdvStringGrid1", {649, 24, 208, 481}, "楼层表"));

    constexpr std::string_view floors = "GroupBox28";
    add(Group(floors, {872, 24, 225, 241}, "楼层设置"));
    add(Text("Label7", floors, {8, 26, 97, 13}, "最低层："));
    add(Text("Label11", floors, {116, 26, 97, 13}, "最高层："));
    add(EditBox("Edit63", floors, {8, 42, 97, 21}, "-2", "最低层"));
    add(EditBox("Edit64", floors, {116, 42, 97, 21}, "20", "最高层"));
    add(Text("Label70", floors, {8, 76, 97, 13}, "总层数："));
    add(EditBox("Edit65", floors, {8, 92, 60, 21}, "22", "总层数"));
    add(ButtonRow("Button9", floors, {74, 90, 80, 25}, "设置总层数"));
    add(ButtonRow("Button14", floors, {160, 90, 56, 25}, "读取"));
    add(Text("Label24", floors, {8, 128, 70, 13}, "默认层高："));
    add(Check("CheckBox2", floors, {96, 126, 120, 17}, "是否配置层高"));
    add(EditBox("Edit16", floors, {8, 146, 60, 21}, "28", "默认层高"));
    add(Text("Label48", floors, {74, 150, 60, 13}, "*0.1 米"));
    add(Check("CheckBox1", floors, {8, 200, 90, 17}, "有无0层"));
    add(ButtonRow("Button21", floors, {116, 196, 97, 25}, "生成序列"));

    constexpr std::string_view selection = "GroupBox3";
    add(Group(selection, {872, 272, 225, 193}, "请在列表选择"));
    add(Text("Label26", selection, {8, 26, 200, 13}, "物理层：(0-总层数-1)"));
    add(ReadOnly(EditBox("Edit69", selection, {8, 42, 97, 21}, "XX", "物理层")));
    add(Text("Label67", selection, {8, 76, 97, 13}, "显示层："));
    add(EditBox("Edit67", selection, {8, 92, 97, 21}, "XX", "显示层"));
    add(Text("Label31", selection, {8, 126, 97, 13}, "层高："));
    add(EditBox("Edit10", selection, {8, 142, 97, 21}, "XX", "层高"));
    add(ButtonRow("Button18", selection, {120, 114, 89, 25}, "更新"));

    // The spare button was dropped onto the download button's upper left corner and stays on
    // top of it.
    add(ButtonRow("Button22", kWindow, {912, 472, 129, 33}, "发送楼层配置"));
    add(ButtonRow("Button27", kWindow, {872, 464, 75, 25}, "Button27"));

    add(Text("Label53", kWindow, {1112, 8, 120, 13}, "设备配置信息：", kBold));
    add(FloorGrid("AdvStringGrid2", {1113, 24, 208, 681}, "设备配置信息"));

    add(Text("Label49", kWindow, {1328, 24, 121, 13}, "总楼层："));
    add(EditBox("Edit17", kWindow, {1328, 40, 121, 21}, "10", "总楼层"));
    add(Text("Label50", kWindow, {1328, 84, 14, 13}, "1.", kBold));
    add(ButtonRow("Button19", kWindow, {1344, 78, 105, 25}, "读取总楼层"));
    add(Text("Label51", kWindow, {1328, 124, 14, 13}, "2.", kBold));
    add(ButtonRow("Button20", kWindow, {1344, 118, 105, 25}, "读取显示层"));
    add(Text("Label52", kWindow, {1328, 164, 14, 13}, "3.", kBold));
    add(ButtonRow("Button23", kWindow, {1344, 158, 105, 25}, "读取层高"));

    constexpr std::string_view enables = "GroupBox5";
    add(Group(enables, {1328, 256, 121, 145}, "特殊功能使能"));
    add(Check("CheckBox3", enables, {8, 24, 105, 17}, "开关门检测"));
    add(Check("CheckBox4", enables, {8, 48, 105, 17}, "卡层检测"));
    add(Check("CheckBox5", enables, {8, 72, 105, 17}, "极限检测"));
    add(ButtonRow("Button24", enables, {8, 106, 50, 25}, "设置"));
    add(ButtonRow("Button25", enables, {63, 106, 50, 25}, "读取"));

    constexpr std::string_view version = "GroupBox6";
    add(Group(version, {1328, 416, 121, 105}, "程序版本"));
    add(Text("Label58", version, {8, 26, 105, 28}, "0000", kValue));
    add(ButtonRow("Button26", version, {8, 66, 105, 25}, "读取"));

    constexpr std::string_view extremes = "GroupBox8";
    add(Group(extremes, {1328, 536, 121, 105}, "加速度辅助"));
    add(Text("Label59", extremes, {8, 20, 105, 13}, "10分最大a："));
    add(Text("Label61", extremes, {8, 34, 105, 28}, "88", kValue));
    add(Text("Label60", extremes, {8, 60, 105, 13}, "10分最小a："));
    add(Text("Label62", extremes, {8, 74, 105, 28}, "88", kValue));

    add(ButtonRow("Button13", kWindow, {976, 624, 201, 33}, "读取配置（总监测显示）"));
    add(Text("Label116", kWindow, {664, 684, 38, 13}, "读取："));
    add(EditBox("Edit75", kWindow, {704, 680, 89, 21}, "0", "读取"));
    add(Text("Label117", kWindow, {800, 684, 38, 13}, "接收："));
    add(EditBox("Edit76", kWindow, {840, 680, 89, 21}, "0", "接收"));

    add(Row(ControlKind::StatusBar, "StatusBar1", kWindow, {0, 0, 0, 19}));

    // Working variables of the requests: never shown, read and written by the handlers.
    add(Hidden(EditBox("Edit_CMD", kWindow, {976, 664, 41, 21}, "")));
    add(Hidden(EditBox("Edit61", kWindow, {1024, 664, 145, 21}, "00 03 00 11 00 01 D5 DE")));
    add(Hidden(EditBox("Edit70", kWindow, {976, 688, 60, 21}, "Edit70")));
    add(Hidden(EditBox("Edit77", kWindow, {1040, 688, 60, 21}, "Edit77")));
    add(Hidden(EditBox("Edit78", kWindow, {1104, 688, 60, 21}, "Edit78")));
    add(Hidden(ButtonRow("Button8", kWindow, {1176, 624, 75, 25}, "设置总层数2")));

    // The frame pieces of the address and baud-rate requests live in a hidden group.
    constexpr std::string_view frames = "GroupBox27";
    add(Hidden(Group(frames, {408, 296, 233, 209}, "GroupBox27")));
    add(Hidden(Text("Label12", frames, {8, 20, 40, 13}, "Label12")));
    add(Hidden(EditBox("Edit1", frames, {56, 16, 169, 21}, "00 03 00 10 00 01")));
    add(Hidden(Text("Label13", frames, {8, 44, 40, 13}, "Label13")));
    add(Hidden(EditBox("Edit2", frames, {56, 40, 60, 21}, "Edit2")));
    add(Hidden(EditBox("Edit4", frames, {8, 64, 33, 21}, "01")));
    add(Hidden(EditBox("Edit5", frames, {48, 64, 89, 21}, "06 00 10 00")));
    add(Hidden(EditBox("Edit7", frames, {144, 64, 33, 21}, "02")));
    add(Hidden(Text("Label15", frames, {8, 92, 40, 13}, "Label15")));
    add(Hidden(EditBox("Edit8", frames, {56, 88, 169, 21}, "Edit8")));
    add(Hidden(EditBox("Edit9", frames, {8, 112, 33, 21}, "01")));
    add(Hidden(EditBox("Edit12", frames, {48, 112, 89, 21}, "06 00 11 00")));
    add(Hidden(EditBox("Edit13", frames, {144, 112, 33, 21}, "03")));
    add(Hidden(EditBox("Edit14", frames, {184, 112, 33, 21}, "02")));
    add(Hidden(Text("Label16", frames, {8, 140, 40, 13}, "Label16")));
    add(Hidden(EditBox("Edit15", frames, {56, 136, 169, 21}, "Edit8")));
    add(Hidden(Text("Label17", frames, {8, 164, 40, 13}, "Label17")));
    add(Hidden(Text("Label19", frames, {8, 184, 40, 13}, "Label19")));

    // Remnants of earlier versions: kept so the window keeps every name it ever had.
    add(Hidden(EditBox("Edit46", kWindow, {1176, 656, 60, 21}, "Edit46")));
    add(Hidden(EditBox("Edit47", kWindow, {1240, 656, 60, 21}, "Edit47")));
    add(Hidden(EditBox("Edit58", kWindow, {1176, 680, 60, 21}, "Edit58")));
    add(Hidden(EditBox("Edit59", kWindow, {1240, 680, 60, 21}, "Edit59")));
    add(Hidden(EditBox("Edit60", kWindow, {1176, 704, 60, 21}, "Edit60")));
    add(Hidden(EditBox("Edit62", kWindow, {1240, 704, 60, 21}, "Edit62")));
    add(Hidden(EditBox("Edit66", kWindow, {872, 680, 60, 21}, "Edit66")));
    add(Hidden(EditBox("Edit74", kWindow, {936, 680, 60, 21}, "Edit74")));
    add(Hidden(EditBox("Edit79", kWindow, {1000, 680, 60, 21}, "Edit79")));
    add(Hidden(Text("Label3", kWindow, {408, 8, 40, 13}, "Label3")));
    add(Hidden(Text("Label35", kWindow, {456, 8, 40, 13}, "Label35")));
    add(Hidden(Text("Label20", kWindow, {504, 8, 40, 13}, "Label20")));
    add(Hidden(Text("Label21", kWindow, {552, 8, 40, 13}, "Label21")));
    add(Hidden(Text("Label22", kWindow, {600, 8, 40, 13}, "Label22")));
    add(Hidden(Text("Label23", kWindow, {648, 8, 40, 13}, "Label23")));
    add(Hidden(Text("Label65", kWindow, {696, 8, 40, 13}, "Label65")));
    add(Hidden(Text("Label66", kWindow, {744, 8, 40, 13}, "Label66")));
    add(Hidden(Indicator("shp_Test", kWindow, 376, 680, ShapeKind::Circle)));
    add(Hidden(Indicator("Shape1", kWindow, 400, 680, ShapeKind::Square)));
    add(Hidden(Row(ControlKind::Image, "ImageWord", kWindow, {1176, 8, 32, 32})));
    add(Hidden(Row(ControlKind::ProgressBar, "ProgressBar1", kWindow, {24, 680, 150, 17})));

    add(Clock("Timer_baut"));
    add(Clock("Timer5"));
    add(Clock("Timer1"));
    add(Clock("Timer2"));
    add(Clock("Timer3"));
    add(Clock("Timer4"));
    add(Clock("Timer6"));
    return rows;
}

} // namespace

const WindowDesign& MainWindowDesign() {
    static const WindowDesign window{"Veltrano V2.2", 265, 212, 1481, 764, 8, {180, 240, 200}};
    return window;
}

const std::vector<ControlDesign>& MainFormDesign() {
    static const std::vector<ControlDesign> rows = BuildMainForm();
    return rows;
}

const std::vector<std::string_view>& BaudRateItems() {
    static const std::vector<std::string_view> rates{"1200",  "2400",  "4800",  "9600",
                                                     "19200", "38400", "57600", "115200"};
    return rates;
}

} // namespace veltrano

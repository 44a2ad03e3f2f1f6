#include "floors/FloorTable.h"

#include "link/Conversions.h"
#include "shell/Unit1.h"

#include <exception>

namespace veltrano {

namespace {

// The floors a building may have, from the third basement level down to the 89th floor.
constexpr int kLowestFloor = -10;
constexpr int kHighestFloor = 89;

constexpr const char* kInvalidInputMessage = "输入信息不合法";

// Every floor from the lowest to the highest; floor 0 counts only where the building has one.
int FloorCount(int lowest, int highest, bool hasFloorZero) {
    const bool crossesZero = lowest < 0 && highest > 0;
    return highest - lowest + 1 - (crossesZero && !hasFloorZero ? 1 : 0);
}

// Generation's own checks, in the order the user is told of them; empty when all pass.
std::string RangeProblem(int lowest, int highest) {
    if (lowest >= highest)
        return "最低层应小于最高层";
    if (lowest < kLowestFloor || lowest > kHighestFloor)
        return "最低层超界";
    if (highest < kLowestFloor || highest > kHighestFloor)
        return "最高层超界";
    if (lowest == 0 || highest == 0)
        return "请输入非0值";
    return {};
}

// A plain box: the message and an OK button under the window's title.
void ShowPlainMessage(TForm1& form, const std::string& text) {
    form.Messages().ShowMessage(text, std::string(MainWindowDesign().title), MessageIcon::None);
}

std::size_t TableSize(const TForm1& form) {
    return form.State().DisplayFloors.size();
}

// Display floors count up by one a row from `start`; without a floor 0 the row that would
// show 0 shows 1 and the count goes on from 2.
void NumberFrom(TForm1& form, std::size_t firstRow) {
    auto& floors = form.State().DisplayFloors;
    int offset = 0;
    for (std::size_t row = firstRow; row < floors.size(); ++row) {
        floors[row] = std::to_string(StrToInt(form.Edit67.Text()) + offset);
        ++offset;
        if (!form.CheckBox1.Checked() && floors[row] == "0") {
            floors[row] = "1";
            ++offset;
        }
    }
}

} // namespace

void FillFloorSequence(TForm1& form) {
    const auto start = static_cast<std::size_t>(StrToInt(form.Edit69.Text()));
    auto& state = form.State();
    // The bottom floor has no storey below it, so its height is always 0.
    for (std::size_t row = start; row < state.FloorHeights.size(); ++row)
        state.FloorHeights[row] = form.CheckBox2.Checked() && row != 0 ? form.Edit16.Text() : "0";
    NumberFrom(form, start);
}

bool RenumberFromRow(TForm1& form) {
    const int row = StrToInt(form.Edit69.Text());
    const int rows = static_cast<int>(TableSize(form));
    if (row < 0 || row >= rows) {
        const std::string message =
            rows == 0 ? "楼层表为空，请先生成序列"
                      : "物理层超出范围（允许范围：0-" + std::to_string(rows - 1) + "）";
        form.Messages().ShowMessage(message, kHintCaption, MessageIcon::None);
        return false;
    }
    // The height is taken before the display floor is converted: a display floor that is not
    // a number still leaves the new height in the table.
    if (form.CheckBox2.Checked())
        form.State().FloorHeights[static_cast<std::size_t>(row)] = form.Edit10.Text();
    NumberFrom(form, static_cast<std::size_t>(row));
    return true;
}

void ShowFloorTable(TForm1& form) {
    const auto& state = form.State();
    for (std::size_t row = 0; row < state.DisplayFloors.size(); ++row) {
        const int gridRow = static_cast<int>(row) + 1;
        form.AdvStringGrid1.SetCell(0, gridRow, std::to_string(row));
        form.AdvStringGrid1.SetCell(1, gridRow, state.DisplayFloors[row]);
        form.AdvStringGrid1.SetCell(2, gridRow, state.FloorHeights[row]);
    }
}

// Generation catches its own errors: whatever fails shows one message, and what was done
// before stays done.
void TForm1::Button21Click() {
    try {
        const int lowest = StrToInt(Edit63.Text());
        const int highest = StrToInt(Edit64.Text());
        if (const std::string problem = RangeProblem(lowest, highest); !problem.empty()) {
            ShowPlainMessage(*this, problem);
            return;
        }
        Edit65.SetText(std::to_string(FloorCount(lowest, highest, CheckBox1.Checked())));

        const auto rows = static_cast<std::size_t>(StrToInt(Edit65.Text()));
        state_.DisplayFloors.assign(rows, {});
        state_.FloorHeights.assign(rows, {});
        AdvStringGrid1.SetRowCount(static_cast<int>(rows) + 1);
        Edit69.SetText("0");
        Edit67.SetText(Edit63.Text());
        Edit10.SetText("0");
        FillFloorSequence(*this);
        ShowFloorTable(*this);
    } catch (const std::exception&) {
        ShowPlainMessage(*this, kInvalidInputMessage);
    }
}

// Row selection. Whichever grid was clicked, the row is read from the floor table grid; a
// click on the header row copies the three header texts, a row the grid does not have
// copies empty texts.
void TForm1::AdvStringGrid1ClickCell(int /*column*/, int row) {
    Edit69.SetText(AdvStringGrid1.Cell(0, row));
    Edit67.SetText(AdvStringGrid1.Cell(1, row));
    Edit10.SetText(AdvStringGrid1.Cell(2, row));
}

void TForm1::Button18Click() {
    if (RenumberFromRow(*this))
        ShowFloorTable(*this);
}

} // namespace veltrano

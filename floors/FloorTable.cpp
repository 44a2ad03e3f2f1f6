#include "floors/FloorTable.h"

#include "link/Conversions.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace veltrano {

namespace {

// The floors a building may have, from the tenth basement level up to the 89th floor.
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

} // namespace

FloorTable::FloorTable(TForm1& form) : Feature(form) {
    Button21.SetOnClick([this] { Button21Click(); });
    Button18.SetOnClick([this] { Button18Click(); });
    // Both grids select a row of the floor table.
    const auto selectRow = [this](int column, int row) { AdvStringGrid1ClickCell(column, row); };
    AdvStringGrid1.SetOnClickCell(selectRow);
    AdvStringGrid2.SetOnClickCell(selectRow);
}

// Display floors count up by one a row from Edit67; without a floor 0 the row that would
// show 0 shows 1 and the count goes on from 2.
void FloorTable::NumberFrom(std::size_t firstRow) {
    auto& floors = form_.State().DisplayFloors;
    int offset = 0;
    for (std::size_t row = firstRow; row < floors.size(); ++row) {
        floors[row] = std::to_string(StrToInt(Edit67.Text()) + offset);
        ++offset;
        if (!CheckBox1.Checked() && floors[row] == "0") {
            floors[row] = "1";
            ++offset;
        }
    }
}

void FloorTable::FillFloorSequence() {
    const auto start = static_cast<std::size_t>(StrToInt(Edit69.Text()));
    auto& heights = form_.State().FloorHeights;
    // The bottom floor has no storey below it, so its height is always 0.
    for (std::size_t row = start; row < heights.size(); ++row)
        heights[row] = CheckBox2.Checked() && row != 0 ? Edit16.Text() : "0";
    NumberFrom(start);
}

bool FloorTable::RenumberFromRow() {
    const int row = StrToInt(Edit69.Text());
    const auto rows = static_cast<int>(form_.State().DisplayFloors.size());
    const std::string outOfRange =
        rows == 0 ? "楼层表为空，请先生成序列"
                  : "物理层超出范围（允许范围：0-" + std::to_string(rows - 1) + "）";
    if (!WithinOrHint(form_.Messages(), row, 0, rows - 1, outOfRange))
        return false;
    // The height is taken before the display floor is converted: a display floor that is not
    // a number still leaves the new height in the table.
    if (CheckBox2.Checked())
        form_.State().FloorHeights[static_cast<std::size_t>(row)] = Edit10.Text();
    NumberFrom(static_cast<std::size_t>(row));
    return true;
}

void FloorTable::ShowFloorTable() {
    const auto& state = form_.State();
    for (std::size_t row = 0; row < state.DisplayFloors.size(); ++row) {
        const int gridRow = static_cast<int>(row) + 1;
        AdvStringGrid1.SetCell(0, gridRow, std::to_string(row));
        AdvStringGrid1.SetCell(1, gridRow, state.DisplayFloors[row]);
        AdvStringGrid1.SetCell(2, gridRow, state.FloorHeights[row]);
    }
}

void FloorTable::LoadTable(std::vector<std::string> displayFloors,
                           std::vector<std::string> heights) {
    const auto rows = displayFloors.size();
    if (rows == 0 || heights.size() != rows)
        throw std::invalid_argument("A floor table has as many heights as floors, at least one");
    std::vector<int> floors;
    for (const auto& floor : displayFloors)
        floors.push_back(StrToInt(floor));
    const auto [lowest, highest] = std::minmax_element(floors.begin(), floors.end());
    CheckBox1.SetChecked(std::find(floors.begin(), floors.end(), 0) != floors.end());
    // Heights all 0 are what a generation without configured heights makes.
    CheckBox2.SetChecked(std::any_of(heights.begin(), heights.end(),
                                     [](const auto& h) { return StrToInt(h) != 0; }));

    Edit63.SetText(std::to_string(*lowest));
    Edit64.SetText(std::to_string(*highest));
    Edit65.SetText(std::to_string(rows));
    auto& state = form_.State();
    state.DisplayFloors = std::move(displayFloors);
    state.FloorHeights = std::move(heights);
    AdvStringGrid1.SetRowCount(static_cast<int>(rows) + 1);
    Edit69.SetText("0");
    Edit67.SetText(state.DisplayFloors.front());
    Edit10.SetText(state.FloorHeights.front());
    ShowFloorTable();
}

// Generation catches its own errors: whatever fails shows one message, and what was done
// before stays done.
void FloorTable::Button21Click() {
    try {
        const int lowest = StrToInt(Edit63.Text());
        const int highest = StrToInt(Edit64.Text());
        if (const std::string problem = RangeProblem(lowest, highest); !problem.empty()) {
            ShowPlainMessage(form_, problem);
            return;
        }
        Edit65.SetText(std::to_string(FloorCount(lowest, highest, CheckBox1.Checked())));

        const auto rows = static_cast<std::size_t>(StrToInt(Edit65.Text()));
        auto& state = form_.State();
        state.DisplayFloors.assign(rows, {});
        state.FloorHeights.assign(rows, {});
        AdvStringGrid1.SetRowCount(static_cast<int>(rows) + 1);
        Edit69.SetText("0");
        Edit67.SetText(Edit63.Text());
        Edit10.SetText("0");
        FillFloorSequence();
        ShowFloorTable();
    } catch (const std::exception&) {
        ShowPlainMessage(form_, kInvalidInputMessage);
    }
}

// Row selection. Whichever grid was clicked, the row is read from the floor table grid; a
// click on the header row copies the three header texts, a row the grid does not have
// copies empty texts.
void FloorTable::AdvStringGrid1ClickCell(int /*column*/, int row) {
    Edit69.SetText(AdvStringGrid1.Cell(0, row));
    Edit67.SetText(AdvStringGrid1.Cell(1, row));
    Edit10.SetText(AdvStringGrid1.Cell(2, row));
}

void FloorTable::Button18Click() {
    if (RenumberFromRow())
        ShowFloorTable();
}

} // namespace veltrano

#include "floors/DeviceTableCheck.h"

#include "floors/FloorFileDialogs.h"
#include "floors/FloorTableRules.h"
#include "link/Conversions.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace veltrano {

namespace {

constexpr int kDisplayFloorColumn = 1;
constexpr int kHeightColumn = 2;

// The sensor holds each entry as a 16-bit register and the read-back shows it as a signed
// value, so a height above 32767 comes back negative: the two agree when their 16 bits do.
bool SensorHolds(FloorColumn column, const std::string& tableEntry, const std::string& shown) {
    const auto sent = FloorEntryValue(column, tableEntry);
    const auto held = TryStrToInt(shown);
    return sent && held && static_cast<std::uint16_t>(*sent) == static_cast<std::uint16_t>(*held);
}

// The height a register holds, from the signed value the read-back shows.
std::string HeldHeight(const std::string& shown) {
    const auto value = TryStrToInt(shown);
    if (value && *value < 0 && *value >= std::numeric_limits<std::int16_t>::min())
        return std::to_string(*value + 0x10000);
    return shown;
}

} // namespace

DeviceTableCheck::DeviceTableCheck(TForm1& form) : Feature(form) {
    AdvStringGrid2.AddContextCommand("导出…", [this] { ExportDeviceTable(); });
    AdvStringGrid2.AddContextCommand("与楼层表比较", [this] { CompareWithFloorTable(); });
    for (Grid* grid : {&AdvStringGrid1, &AdvStringGrid2}) {
        grid->Changed.Connect([this] { ForgetComparison(); });
        grid->CellChanged.Connect([this](int, int) { ForgetComparison(); });
    }
}

void DeviceTableCheck::ForgetComparison() {
    if (!marked_)
        return;
    marked_ = false;
    AdvStringGrid2.ClearMarks();
}

void DeviceTableCheck::ExportDeviceTable() {
    FloorTableEntries table;
    for (int row = 1; row < AdvStringGrid2.RowCount(); ++row) {
        table.displayFloors.push_back(AdvStringGrid2.Cell(kDisplayFloorColumn, row));
        table.heights.push_back(HeldHeight(AdvStringGrid2.Cell(kHeightColumn, row)));
    }
    SaveFloorTableFile(form_, table, FloorFileChoice("导出设备楼层表", "设备楼层表.csv"),
                       AdvStringGrid2, "设备配置信息为空，请先读取");
}

// Floor by floor, the display floor and the height. A floor that one side lacks counts as
// two differences; on the sensor's side its cells are marked.
void DeviceTableCheck::CompareWithFloorTable() {
    const auto& state = form_.State();
    const std::size_t tableFloors = state.DisplayFloors.size();
    const auto deviceFloors = static_cast<std::size_t>(std::max(AdvStringGrid2.RowCount() - 1, 0));
    ForgetComparison();
    int differences = 0;
    for (std::size_t floor = 0; floor < std::max(tableFloors, deviceFloors); ++floor) {
        if (floor >= deviceFloors) {
            differences += 2;
            continue;
        }
        const int row = static_cast<int>(floor) + 1;
        const struct {
            int column;
            FloorColumn kind;
            const std::vector<std::string>& entries;
        } sides[] = {{kDisplayFloorColumn, FloorColumn::DisplayFloor, state.DisplayFloors},
                     {kHeightColumn, FloorColumn::Height, state.FloorHeights}};
        for (const auto& side : sides) {
            if (floor < tableFloors &&
                SensorHolds(side.kind, side.entries[floor], AdvStringGrid2.Cell(side.column, row)))
                continue;
            AdvStringGrid2.SetCellMarked(side.column, row, true);
            marked_ = true;
            ++differences;
        }
    }
    form_.StatusBar1.SetPanel(0, differences == 0
                                     ? "设备楼层表与本地一致"
                                     : "设备楼层表有" + std::to_string(differences) + "处不同");
}

} // namespace veltrano

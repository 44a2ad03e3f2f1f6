/*
 * Adds export and import commands to the grid's context menu and passes the floor table between
 * the form's state, the file dialogs and FloorTable::LoadTable.
 */
#include "floors/FloorTableFiles.h"

#include "floors/FloorFileDialogs.h"

namespace veltrano {

FloorTableFiles::FloorTableFiles(TForm1& form, FloorTable& table) : Feature(form), table_(table) {
    // Both commands capture this, so the object must outlive their use by the grid.
    AdvStringGrid1.AddContextCommand("导出楼层表…", [this] { ExportFloorTable(); });
    AdvStringGrid1.AddContextCommand("导入楼层表…", [this] { ImportFloorTable(); });
}

void FloorTableFiles::ExportFloorTable() {
    const auto& state = form_.State();
    SaveFloorTableFile(form_, {state.DisplayFloors, state.FloorHeights},
                       FloorFileChoice("导出楼层表", "楼层表.csv"), AdvStringGrid1,
                       "楼层表为空，请先生成序列");
}

void FloorTableFiles::ImportFloorTable() {
    if (auto table = OpenFloorTableFile(form_, "导入楼层表", AdvStringGrid1))
        table_.LoadTable(std::move(table->displayFloors), std::move(table->heights));
}

} // namespace veltrano

#pragma once

#include "floors/FloorTable.h"

namespace veltrano {

// The floor table kept in a file and taken up again: "导出楼层表…" and "导入楼层表…" in the
// context menu of the floor table grid AdvStringGrid1.
class FloorTableFiles : public Feature {
public:
    FloorTableFiles(TForm1& form, FloorTable& table);

    void ExportFloorTable();
    // The whole file is checked first; a file with any fault leaves the table as it was.
    void ImportFloorTable();

    // The controls it works with, by their designed names.
    VELTRANO_CONTROL(Grid, AdvStringGrid1);

private:
    FloorTable& table_;
};

} // namespace veltrano

#pragma once

#include "shell/Feature.h"

namespace veltrano {

// The floor table: DisplayFloors and FloorHeights, one entry per physical floor from 0,
// generated from the lowest and highest floor in "楼层设置", shown in AdvStringGrid1 and
// edited row by row through Edit69, Edit67 and Edit10 in "请在列表选择".
class FloorTable : public Feature {
public:
    explicit FloorTable(TForm1& form);

    void Button21Click();
    void AdvStringGrid1ClickCell(int column, int row);
    void Button18Click();

    // Numbers the display floors up from Edit67 and sets the heights, from the row in Edit69
    // to the end of the table. Floor 0 is skipped unless the building has one (CheckBox1).
    void FillFloorSequence();
    // Sets the selected row's height (when heights are configured) and renumbers the display
    // floors from that row to the end. False, with a message, when Edit69 names no row.
    bool RenumberFromRow();
    // Writes every entry of the table into AdvStringGrid1; the row count stays as it is.
    void ShowFloorTable();

    // Puts a whole table in place of the current one, as a generation would: the lists, the
    // total in Edit65, the lowest and highest floor, the grid's rows and the selection of
    // physical floor 0. "有无0层" is checked when the table has a display floor 0, so that an
    // update renumbers the table the way it is numbered, and heights that are not all 0 check
    // "是否配置层高". The entries must be integers.
    void LoadTable(std::vector<std::string> displayFloors, std::vector<std::string> heights);

    // The controls it works with, by their designed names.
    VELTRANO_CONTROL(Edit, Edit63);
    VELTRANO_CONTROL(Edit, Edit64);
    VELTRANO_CONTROL(Edit, Edit65);
    VELTRANO_CONTROL(CheckBox, CheckBox1);
    VELTRANO_CONTROL(Edit, Edit16);
    VELTRANO_CONTROL(CheckBox, CheckBox2);
    VELTRANO_CONTROL(Button, Button21);
    VELTRANO_CONTROL(Grid, AdvStringGrid1);
    VELTRANO_CONTROL(Grid, AdvStringGrid2);
    VELTRANO_CONTROL(Edit, Edit69);
    VELTRANO_CONTROL(Edit, Edit67);
    VELTRANO_CONTROL(Edit, Edit10);
    VELTRANO_CONTROL(Button, Button18);

private:
    void NumberFrom(std::size_t firstRow);
};

} // namespace veltrano

#pragma once

namespace veltrano {

class TForm1;

// The floor table: DisplayFloors and FloorHeights, one entry per physical floor from 0, shown
// in AdvStringGrid1 and edited row by row through Edit69, Edit67 and Edit10.

// Numbers the display floors up from Edit67 and sets the heights, from the row in Edit69 to
// the end of the table. Floor 0 is skipped unless the building has one (CheckBox1).
void FillFloorSequence(TForm1& form);

// Sets the selected row's height (when heights are configured) and renumbers the display
// floors from that row to the end. False, with a message, when Edit69 names no row.
bool RenumberFromRow(TForm1& form);

// Writes every entry of the table into AdvStringGrid1; the row count stays as it is.
void ShowFloorTable(TForm1& form);

} // namespace veltrano

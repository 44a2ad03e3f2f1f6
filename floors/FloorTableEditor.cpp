#include "shell/Unit1.h"

namespace veltrano {

// Row selection. Whichever grid was clicked, the row is read from the floor table grid; a
// click on the header row copies the three header texts.
void TForm1::AdvStringGrid1ClickCell(int /*column*/, int row) {
    Edit69.SetText(AdvStringGrid1.Cell(0, row));
    Edit67.SetText(AdvStringGrid1.Cell(1, row));
    Edit10.SetText(AdvStringGrid1.Cell(2, row));
}

} // namespace veltrano

#pragma once

#include "floors/FloorTableFile.h"
#include "shell/Unit1.h"

#include <string>

namespace veltrano {

// The window's side of the floor table files: the standard dialogs for them, and the words
// that tell the user what is wrong with a file or a table, naming the fields by the grids'
// column titles ("第5行：层高不是整数").
std::string FloorFileFaultText(const FloorFileFault& fault, const Grid& columnsOf);
std::string FloorTableFaultText(const FloorTableFault& fault, const Grid& columnsOf);

FileChoice FloorFileChoice(std::string title, std::string suggestedName = {});

// Asks for a floor table file and reads it. Nothing when the user cancels or the file is no
// floor table; the user has been told why in a "提示" box.
std::optional<FloorTableEntries> OpenFloorTableFile(TForm1& form, const std::string& title,
                                                    const Grid& columnsOf);

// Asks where to save the table and saves it as a floor table file. A table that cannot be
// one is refused before anything is asked, with a "提示" box naming its first faulty entry,
// or `emptyText` when it has no floors.
void SaveFloorTableFile(TForm1& form, const FloorTableEntries& table, const FileChoice& choice,
                        const Grid& columnsOf, const std::string& emptyText);

} // namespace veltrano

// The floor table file reader on any bytes a file may hold. Besides not crashing: a file it
// takes is a table the download can send, which the writer writes and the reader takes back
// unchanged; a file it refuses gives nothing and a line the file has.
#include "FuzzCheck.h"

#include "floors/FloorTableFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using veltrano::fuzz::Check;
using namespace veltrano;

void CheckTaken(const FloorTableEntries& table) {
    const std::size_t floors = table.displayFloors.size();
    Check(floors >= 1 && floors <= static_cast<std::size_t>(kMostFloors), "1 to 100 floors");
    Check(table.heights.size() == floors, "a height for every floor");
    Check(!FindFloorTableFault(table.displayFloors, table.heights), "every entry can be sent");
    for (std::size_t floor = 0; floor < floors; ++floor) {
        Check(std::to_string(
                  *FloorEntryValue(FloorColumn::DisplayFloor, table.displayFloors[floor])) ==
                  table.displayFloors[floor],
              "display floors come out as plain decimal texts");
        Check(std::to_string(*FloorEntryValue(FloorColumn::Height, table.heights[floor])) ==
                  table.heights[floor],
              "heights come out as plain decimal texts");
    }
    const std::string written = WriteFloorTableFile(table);
    const FloorFileReading again = ReadFloorTableFile(written);
    Check(!again.fault && again.table == table, "a written table reads back the same");
    Check(WriteFloorTableFile(again.table) == written, "writing is stable");
}

void CheckRefused(const FloorFileReading& reading, std::string_view content) {
    Check(reading.table.displayFloors.empty() && reading.table.heights.empty(),
          "a refused file gives no entries");
    const auto lines = static_cast<int>(std::count(content.begin(), content.end(), '\n')) + 1;
    Check(reading.fault->line >= 0 && reading.fault->line <= lines + 1,
          "the fault's line is in the file or just after it");
    const bool wholeFile = reading.fault->kind == FloorFileFault::Kind::Empty ||
                           reading.fault->kind == FloorFileFault::Kind::TooLarge;
    Check(wholeFile == (reading.fault->line == 0), "only faults of the whole file have no line");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    const FloorFileReading reading = ReadFloorTableFile(content);
    if (reading.fault)
        CheckRefused(reading, content);
    else
        CheckTaken(reading.table);
    return 0;
}

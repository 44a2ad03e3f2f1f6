#pragma once

#include "floors/FloorTableRules.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrano {

// The floor table as a file: UTF-8 CSV, the header line below, then one line a physical floor
// in order from 0: its number, its display floor and its height in 0.1 m, each a decimal
// integer. Lines end with LF or CR LF; the last one may end without.
inline constexpr std::string_view kFloorFileHeader = "physical_floor,display_floor,height_dm";
// A table of kMostFloors floors takes about 2 KB; a larger file is no floor table and is
// refused before it is read.
inline constexpr std::size_t kMostFloorFileBytes = 1024 * 1024;

// The entries of a table, one a physical floor from 0, as the floor table holds them.
struct FloorTableEntries {
    std::vector<std::string> displayFloors;
    std::vector<std::string> heights;

    bool operator==(const FloorTableEntries&) const = default;
};

enum class FloorFileField { PhysicalFloor, DisplayFloor, Height };

// Why a file is not a floor table: the first fault found, reading from the top, and the line
// it is on. Each program words it in its own language.
struct FloorFileFault {
    enum class Kind {
        TooLarge,           // more than kMostFloorFileBytes
        Empty,              // no text at all, or blank lines only
        OtherEncoding,      // a UTF-16 or UTF-32 byte-order mark
        NotUtf8,            // bytes that are no UTF-8 text
        ControlCharacter,   // a NUL or another control character: a binary file
        CutOff,             // the last line has no line end and is no whole row: the file
                            // stops in mid-line
        WrongHeader,        // the first line is not kFloorFileHeader
        BlankLine,          // a blank line between floors
        FieldCount,         // not three fields; `fieldCount` is how many
        NotAnInteger,       // `field` is no decimal integer
        OutOfRange,         // `field` is an integer the download cannot send
        WrongPhysicalFloor, // the physical floor is not `expectedFloor`
        TooManyFloors,      // a floor beyond kMostFloors
        NoFloors,           // the header and nothing else
    };
    Kind kind = Kind::Empty;
    // From 1 (the header); 0 where the fault is the file's as a whole.
    int line = 0;
    FloorFileField field = FloorFileField::PhysicalFloor;
    int fieldCount = 0;
    int expectedFloor = 0;

    bool operator==(const FloorFileFault&) const = default;
};

struct FloorFileReading {
    FloorTableEntries table; // empty unless the file is good
    std::optional<FloorFileFault> fault;
};

// The whole file is checked before anything is taken from it. A byte-order mark, CR LF line
// ends, blanks around a field, blank lines at the end and a last row without a line end are
// accepted. The entries come out as plain decimal texts ("007" gives "7").
FloorFileReading ReadFloorTableFile(std::string_view content);

// The file of a table whose entries can all be sent (FindFloorTableFault finds nothing) and
// which has 1 to kMostFloors floors; lines end with LF. Any other table is a programming
// error: std::invalid_argument.
std::string WriteFloorTableFile(const FloorTableEntries& table);

} // namespace veltrano

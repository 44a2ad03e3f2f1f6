/*
 * Converts floor tables between the text entries of a file and the integers exchanged with a
 * sensor, and puts into English what is wrong with a file or where two tables differ. FloorsOfFile
 * and FileOfFloors are the two directions of the conversion; the file's syntax is left to the
 * functions of floors/FloorTableFile.h. A download takes the table from FloorsOfFile, writes it,
 * reads the sensor back and hands both tables to FloorDifferences. No state is kept between calls.
 */
#include "cli/FloorFiles.h"

#include <algorithm>
#include <cstdint>

namespace veltrano::cli {

namespace {

std::string FieldName(FloorFileField field) {
    switch (field) {
    case FloorFileField::PhysicalFloor:
        return "physical floor";
    case FloorFileField::DisplayFloor:
        return "display floor";
    case FloorFileField::Height:
        return "height";
    }
    return "field";
}

std::string WhatIsWrong(const FloorFileFault& fault) {
    using Kind = FloorFileFault::Kind;
    // Three kinds read a further member of the fault: fieldCount, field or expectedFloor. Whoever
    // builds a fault of such a kind must fill that member in, or the message names the wrong
    // thing.
    switch (fault.kind) {
    case Kind::TooLarge:
        // The integer division drops a remainder, so the limit is shown in whole KiB.
        return "the file is larger than " + std::to_string(kMostFloorFileBytes / 1024) +
               " KiB, no floor table";
    case Kind::Empty:
        return "the file is empty";
    case Kind::OtherEncoding:
        return "the file is UTF-16 or UTF-32, not UTF-8";
    case Kind::NotUtf8:
        return "the text is not UTF-8";
    case Kind::ControlCharacter:
        return "a control character: this is no text file";
    case Kind::CutOff:
        return "the line does not end: the file is cut off";
    case Kind::WrongHeader:
        return "the header is not \"" + std::string(kFloorFileHeader) + "\"";
    case Kind::BlankLine:
        return "a blank line between floors";
    case Kind::FieldCount:
        return std::to_string(fault.fieldCount) + " fields instead of 3";
    case Kind::NotAnInteger:
        return "the " + FieldName(fault.field) + " is not a whole number";
    case Kind::OutOfRange:
        return "the " + FieldName(fault.field) + " is out of range";
    case Kind::WrongPhysicalFloor:
        return "physical floor " + std::to_string(fault.expectedFloor) + " expected here";
    case Kind::TooManyFloors:
        return "more than " + std::to_string(kMostFloors) + " floors";
    case Kind::NoFloors:
        return "the file holds no floors";
    }
    return "not a floor table";
}

// Keeps the low 16 bits, so a signed value equals its unsigned register form: -10 and 65526 both
// become 65526.
std::uint16_t Register(int value) {
    return static_cast<std::uint16_t>(value);
}

} // namespace

// Each entry's value is taken without a test, so the entries must have passed the file check
// first. The rows are counted by displayFloors, and heights must be at least as long.
DeviceFloors FloorsOfFile(const FloorTableEntries& entries) {
    DeviceFloors floors;
    for (std::size_t row = 0; row < entries.displayFloors.size(); ++row) {
        floors.displayFloors.push_back(
            FloorEntryValue(FloorColumn::DisplayFloor, entries.displayFloors[row]).value());
        floors.heights.push_back(
            FloorEntryValue(FloorColumn::Height, entries.heights[row]).value());
    }
    return floors;
}

std::string FileOfFloors(const DeviceFloors& floors) {
    if (floors.displayFloors.empty())
        return std::string(kFloorFileHeader) + "\n";
    FloorTableEntries entries;
    for (std::size_t row = 0; row < floors.displayFloors.size(); ++row) {
        entries.displayFloors.push_back(std::to_string(floors.displayFloors[row]));
        // A heights column shorter than displayFloors makes at() throw std::out_of_range.
        entries.heights.push_back(std::to_string(floors.heights.at(row)));
    }
    return WriteFloorTableFile(entries);
}

std::string DescribeFloorFileFault(const FloorFileFault& fault) {
    return fault.line > 0 ? "line " + std::to_string(fault.line) + ": " + WhatIsWrong(fault)
                          : WhatIsWrong(fault);
}

std::vector<std::string> FloorDifferences(const DeviceFloors& written, const DeviceFloors& read) {
    std::vector<std::string> rows;
    // The longer table sets the count, so rows that only one side has are reported too, with
    // "none" for the other.
    const std::size_t floors = std::max(written.displayFloors.size(), read.displayFloors.size());
    const auto entry = [](const std::vector<int>& column, std::size_t row) {
        return row < column.size() ? std::to_string(column[row]) : std::string("none");
    };
    for (std::size_t row = 0; row < floors; ++row) {
        // A row missing on one side differs in both columns, and the test of inBoth comes first in
        // differs so that the missing index is not read.
        const bool inBoth = row < written.displayFloors.size() && row < read.displayFloors.size();
        const auto differs = [&](const std::vector<int>& a, const std::vector<int>& b) {
            return !inBoth || Register(a[row]) != Register(b[row]);
        };
        std::string line;
        if (differs(written.displayFloors, read.displayFloors))
            line += "display floor " + entry(written.displayFloors, row) + " in the file, " +
                    entry(read.displayFloors, row) + " on the sensor";
        if (differs(written.heights, read.heights))
            line += std::string(line.empty() ? "" : "; ") + "height " +
                    entry(written.heights, row) + " in the file, " + entry(read.heights, row) +
                    " on the sensor";
        if (!line.empty())
            rows.push_back("physical floor " + std::to_string(row) + ": " + line);
    }
    return rows;
}

} // namespace veltrano::cli

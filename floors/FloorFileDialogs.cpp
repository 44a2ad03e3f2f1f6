/*
 * Turns floor table faults into user-facing text and wraps the open and save dialogs for floor
 * table files. Opening goes from the dialog through the parser to a table; saving first checks the
 * table for floors, count and entries, and only then builds the file's content and asks for a
 * place. A failed check ends the call with one hint box. The two fault texts share the helpers
 * that look up column titles and allowed ranges, so a file's fault and a table's fault are worded
 * alike.
 */
#include "floors/FloorFileDialogs.h"

namespace veltrano {

namespace {

using Kind = FloorFileFault::Kind;

// The field's numeric value is the column index, so the enumerators must keep the order of the
// grid's columns. A field beyond them makes at() throw.
std::string ColumnTitle(const Grid& grid, FloorFileField field) {
    const auto column = static_cast<std::size_t>(field);
    return std::string(grid.Design().columns.at(column).title);
}

// Every field other than the height gets the display floor's limits.
std::string RangeText(FloorFileField field) {
    const bool heights = field == FloorFileField::Height;
    const int lowest = heights ? kLowestFloorHeight : kLowestDisplayFloor;
    const int highest = heights ? kHighestFloorHeight : kHighestDisplayFloor;
    return "（" + std::to_string(lowest) + "到" + std::to_string(highest) + "）";
}

std::string WhatIsWrong(const FloorFileFault& fault, const Grid& columnsOf) {
    // Looked up for every kind, so a fault needs a field that is a column of the grid even when
    // its text names none.
    const std::string field = ColumnTitle(columnsOf, fault.field);
    switch (fault.kind) {
    case Kind::TooLarge:
        // Whole-number division: a limit that is no multiple of 1 MB would be shown rounded down.
        return "文件大于" + std::to_string(kMostFloorFileBytes / (1024 * 1024)) + " MB，未读取";
    case Kind::Empty:
        return "文件为空";
    case Kind::OtherEncoding:
        return "文件是UTF-16或UTF-32编码，请另存为UTF-8";
    case Kind::NotUtf8:
        return "不是UTF-8文本，请以UTF-8编码保存";
    case Kind::ControlCharacter:
        return "含有控制字符，不是文本文件";
    case Kind::CutOff:
        return "行没有结束，文件不完整";
    case Kind::WrongHeader:
        return "表头应为" + std::string(kFloorFileHeader);
    case Kind::BlankLine:
        return "空行";
    case Kind::FieldCount:
        return "应有3个字段，实有" + std::to_string(fault.fieldCount) + "个";
    case Kind::NotAnInteger:
        return field + "不是整数";
    case Kind::OutOfRange:
        return field + "超出范围" + RangeText(fault.field);
    case Kind::WrongPhysicalFloor:
        return field + "应为" + std::to_string(fault.expectedFloor);
    case Kind::TooManyFloors:
        return "楼层超过" + std::to_string(kMostFloors) + "层";
    case Kind::NoFloors:
        return "没有楼层";
    }
    return {};
}

} // namespace

std::string FloorFileFaultText(const FloorFileFault& fault, const Grid& columnsOf) {
    const std::string what = WhatIsWrong(fault, columnsOf);
    return fault.line > 0 ? "第" + std::to_string(fault.line) + "行：" + what : what;
}

std::string FloorTableFaultText(const FloorTableFault& fault, const Grid& columnsOf) {
    const FloorFileField field =
        fault.column == FloorColumn::Height ? FloorFileField::Height : FloorFileField::DisplayFloor;
    std::string text = ColumnTitle(columnsOf, FloorFileField::PhysicalFloor) +
                       std::to_string(fault.physicalFloor) + "：" + ColumnTitle(columnsOf, field);
    // Tested before the kind, since an empty entry would otherwise be shown as a pair of quotes
    // with nothing between them.
    if (fault.text.empty())
        return text + "为空";
    text += "“" + fault.text + "”";
    return fault.kind == FloorTableFault::Kind::OutOfRange ? text + "超出范围" + RangeText(field)
                                                           : text + "不是整数";
}

FileChoice FloorFileChoice(std::string title, std::string suggestedName) {
    return {.title = std::move(title),
            .typeName = "CSV 文件",
            .extension = "csv",
            .suggestedName = std::move(suggestedName)};
}

std::optional<FloorTableEntries> OpenFloorTableFile(TForm1& form, const std::string& title,
                                                    const Grid& columnsOf) {
    Dialogs& dialogs = form.Messages();
    const OpenedFile file = dialogs.OpenFile(FloorFileChoice(title), kMostFloorFileBytes);
    const auto hint = [&dialogs](const std::string& text) {
        dialogs.ShowMessage(text, kHintCaption, MessageIcon::None);
    };
    switch (file.outcome) {
    case OpenedFile::Outcome::Cancelled:
        return std::nullopt;
    case OpenedFile::Outcome::TooLarge:
        hint(FloorFileFaultText({.kind = Kind::TooLarge}, columnsOf));
        return std::nullopt;
    case OpenedFile::Outcome::Failed:
        hint("文件未能读取：" + file.error);
        return std::nullopt;
    case OpenedFile::Outcome::Read:
        break;
    }
    FloorFileReading reading = ReadFloorTableFile(file.content);
    if (reading.fault) {
        hint(FloorFileFaultText(*reading.fault, columnsOf));
        return std::nullopt;
    }
    // The table is a member, so without the move it would be copied into the result.
    return std::move(reading.table);
}

void SaveFloorTableFile(TForm1& form, const FloorTableEntries& table, const FileChoice& choice,
                        const Grid& columnsOf, const std::string& emptyText) {
    Dialogs& dialogs = form.Messages();
    const auto hint = [&dialogs](const std::string& text) {
        dialogs.ShowMessage(text, kHintCaption, MessageIcon::None);
    };
    if (table.displayFloors.empty()) {
        hint(emptyText);
        return;
    }
    // Exactly kMostFloors floors still pass.
    if (table.displayFloors.size() > static_cast<std::size_t>(kMostFloors)) {
        hint("楼层超过" + std::to_string(kMostFloors) + "层，不能存为楼层表");
        return;
    }
    if (const auto fault = FindFloorTableFault(table.displayFloors, table.heights)) {
        hint(FloorTableFaultText(*fault, columnsOf));
        return;
    }
    // The content is complete before the dialog opens. The callback holds it by reference, so it
    // may run only while this function is still active.
    const std::string file = WriteFloorTableFile(table);
    SavedOrHint(dialogs, dialogs.SaveFile(choice, [&file](const auto& write) { write(file); }));
}

} // namespace veltrano

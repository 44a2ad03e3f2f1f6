#pragma once

// Floor table files that are no floor table, each with the first fault the reader finds and the
// words the window tells the user: one table for the reader's tests and the import's.
#include "floors/FloorTableFile.h"

#include <string>
#include <vector>

namespace veltrano::testing {

// Ends in its line feed, so a case can append its first row directly. The WrongHeader messages
// below spell the same column names out and have to change with it.
inline const std::string kFloorFileHeader = "physical_floor,display_floor,height_dm\n";

struct FloorFileFaultCase {
    const char* what;
    // Held as std::string because some contents have NUL bytes, at which a plain C string would
    // end.
    std::string file;
    FloorFileFault::Kind kind;
    // The whole text, with its line prefix where the fault has a line; Empty and TooLarge have
    // none.
    std::string message;
};

inline std::vector<FloorFileFaultCase> FloorFileFaultCases() {
    using Kind = FloorFileFault::Kind;
    const std::string& kHeader = kFloorFileHeader;
    // Contents with a NUL are built with an explicit length, as a literal would be cut at the
    // first one, and 0x7F stands in its own literal because the E after it would be read as
    // another hex digit. Without a line end, "1,2,-" is cut off, yet "1,2,2.8" is judged by its
    // height. The last content passes the size limit by the 39 bytes of the header.
    return {
        {"no bytes at all", "", Kind::Empty, "文件为空"},
        {"blank lines only", "\xEF\xBB\xBF\n\r\n  \n", Kind::Empty, "文件为空"},
        {"UTF-16 with its mark", std::string("\xFF\xFEp\0h\0", 6), Kind::OtherEncoding,
         "第1行：文件是UTF-16或UTF-32编码，请另存为UTF-8"},
        {"UTF-16 big endian", std::string("\xFE\xFF\0p", 4), Kind::OtherEncoding,
         "第1行：文件是UTF-16或UTF-32编码，请另存为UTF-8"},
        {"binary",
         std::string("\x7F"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         Kind::ControlCharacter, "第1行：含有控制字符，不是文本文件"},
        {"a NUL in a floor", kHeader + "0,1,0\n1,2" + std::string(1, '\0') + ",30\n",
         Kind::ControlCharacter, "第3行：含有控制字符，不是文本文件"},
        {"GBK text", kHeader + "0,1,0\n1,2,30 \xB2\xE3\xB8\xDF\n", Kind::NotUtf8,
         "第3行：不是UTF-8文本，请以UTF-8编码保存"},
        {"a UTF-8 character cut in two", kHeader + "0,1,0\xE5\xB1\n", Kind::NotUtf8,
         "第2行：不是UTF-8文本，请以UTF-8编码保存"},
        {"cut off after a field", kHeader + "0,1,0\n1,2", Kind::CutOff,
         "第3行：行没有结束，文件不完整"},
        {"cut off after a separator", kHeader + "0,1,0\n1,2,", Kind::CutOff,
         "第3行：行没有结束，文件不完整"},
        {"cut off after a sign", kHeader + "0,1,0\n1,2,-", Kind::CutOff,
         "第3行：行没有结束，文件不完整"},
        {"a whole last row without a line end, its height in metres", kHeader + "0,1,0\n1,2,2.8",
         Kind::NotAnInteger, "第3行：层高不是整数"},
        {"another header", "floor,display,height\n0,1,0\n", Kind::WrongHeader,
         "第1行：表头应为physical_floor,display_floor,height_dm"},
        {"no header", "0,1,0\n1,2,30\n", Kind::WrongHeader,
         "第1行：表头应为physical_floor,display_floor,height_dm"},
        {"a header only", kHeader, Kind::NoFloors, "第2行：没有楼层"},
        {"a blank line between floors", kHeader + "0,1,0\n\n2,3,30\n", Kind::BlankLine,
         "第3行：空行"},
        {"two fields", kHeader + "0,1\n", Kind::FieldCount, "第2行：应有3个字段，实有2个"},
        {"four fields", kHeader + "0,1,0,\n", Kind::FieldCount, "第2行：应有3个字段，实有4个"},
        {"semicolons", kHeader + "0;1;0\n", Kind::FieldCount, "第2行：应有3个字段，实有1个"},
        {"a height in metres", kHeader + "0,1,0\n1,2,30\n2,3,30\n3,4,2.8\n", Kind::NotAnInteger,
         "第5行：层高不是整数"},
        {"an empty height", kHeader + "0,1,\n", Kind::NotAnInteger, "第2行：层高不是整数"},
        {"a display floor in hex", kHeader + "0,0x10,0\n", Kind::NotAnInteger,
         "第2行：显示层不是整数"},
        {"a physical floor that is a word", kHeader + "zero,1,0\n", Kind::NotAnInteger,
         "第2行：物理层不是整数"},
        {"a floor left out", kHeader + "0,1,0\n2,3,30\n", Kind::WrongPhysicalFloor,
         "第3行：物理层应为1"},
        {"floors from 1", kHeader + "1,1,0\n", Kind::WrongPhysicalFloor, "第2行：物理层应为0"},
        {"a physical floor beyond any integer", kHeader + "99999999999999999999,1,0\n",
         Kind::WrongPhysicalFloor, "第2行：物理层应为0"},
        {"a display floor below a register", kHeader + "0,-32769,0\n", Kind::OutOfRange,
         "第2行：显示层超出范围（-32768到32767）"},
        {"a negative height", kHeader + "0,1,-1\n", Kind::OutOfRange,
         "第2行：层高超出范围（0到65535）"},
        {"a height beyond a register", kHeader + "0,1,0\n1,2,70000\n", Kind::OutOfRange,
         "第3行：层高超出范围（0到65535）"},
        {"a height beyond any integer", kHeader + "0,1,99999999999\n", Kind::OutOfRange,
         "第2行：层高超出范围（0到65535）"},
        {"larger than 1 MB", kHeader + std::string(kMostFloorFileBytes, '\n'), Kind::TooLarge,
         "文件大于1 MB，未读取"},
    };
}

} // namespace veltrano::testing

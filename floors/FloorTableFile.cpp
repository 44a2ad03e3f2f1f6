/*
 * Turns the bytes of a CSV file into a floor table, and a floor table back into such text. Reading
 * runs through one Reader: size and byte-order mark first, then the text is cut into lines, and
 * LineFault takes them in order, appending a row to table_ or returning the first fault. The rows
 * already in table_ give the physical floor the next line must name. Lines and fields are views
 * into the caller's content; only finished entries become strings. Both directions judge entries
 * with FloorEntryValue, so a written table can be read back.
 */
#include "floors/FloorTableFile.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace veltrano {

namespace {

using Kind = FloorFileFault::Kind;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// UTF-32 little endian starts like UTF-16 little endian, so one test covers both.
constexpr std::string_view kWideMarks[] = {"\xFF\xFE", "\xFE\xFF",
                                           std::string_view("\0\0\xFE\xFF", 4)};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// An empty line counts as blank too, since all_of holds for an empty range.
bool IsBlankLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(), IsBlank);
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing
// beyond U+10FFFF.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 1;
        unsigned char lowest = 0x80;
        unsigned char highest = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // Only the second byte has narrower bounds: after E0 it starts at A0 to bar overlong
            // forms, after ED it stops at 9F to bar surrogates. F0 and F4 below do the same for
            // overlong forms and the U+10FFFF limit. "楼" is E6 A5 BC: lead E6 gives length 3 and
            // the plain bounds 80 to BF.
            lowest = lead == 0xE0 ? 0xA0 : 0x80;
            highest = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            lowest = lead == 0xF0 ? 0x90 : 0x80;
            highest = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // Since i is below the size, the subtraction cannot wrap; a sequence cut off by the end of
        // the line is refused before its bytes are read.
        if (text.size() - i < static_cast<std::size_t>(length))
            return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            const unsigned char low = k == 1 ? lowest : 0x80;
            const unsigned char high = k == 1 ? highest : 0xBF;
            if (next < low || next > high)
                return false;
        }
        i += static_cast<std::size_t>(length);
    }
    return true;
}

bool HasControlCharacter(std::string_view line) {
    return std::any_of(line.begin(), line.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up are negative and would pass as below 0x20, so
        // UTF-8 text would be taken for control characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t') || byte == 0x7F;
    });
}

// An optional sign, then decimal digits and nothing else.
bool IsDecimalInteger(std::string_view text) {
    // A sign alone leaves an empty text, which the test below refuses.
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value of a decimal integer text; nothing when it is too large for any use here.
std::optional<long long> DecimalValue(std::string_view text) {
    // from_chars accepts a leading minus but no plus, so the plus has to go first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

// Gives one field more than there are separators, so the result is never empty: "2,3," yields "2",
// "3" and an empty third field, and an empty line yields one empty field.
std::vector<std::string_view> Split(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(separator, start);
        fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return fields;
        start = end + 1;
    }
}

// Whether a line can be a floor's row as it stands: its three fields there, the last of them
// ending in a digit. A file cut short ends in a missing field, a sign or a separator ("2,3,"
// or "2,-"); a number cut in its digits ("2,3,2" of "2,3,28") cannot be told.
bool IsWholeRow(std::string_view line) {
    const std::vector<std::string_view> fields = Split(line, ',');
    const std::string_view last = Trimmed(fields.back());
    return fields.size() >= 3 && !last.empty() && last.back() >= '0' && last.back() <= '9';
}

// The lines of the text, each without its line end, and whether the last one had one.
struct Lines {
    // Views into the text given to SplitLines, valid only as long as that text is.
    std::vector<std::string_view> texts;
    bool lastEnded = true;
};

Lines SplitLines(std::string_view text) {
    Lines lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (end == std::string_view::npos) {
            lines.lastEnded = false;
            text = {};
        } else {
            text.remove_prefix(end + 1);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
        }
        lines.texts.push_back(line);
    }
    return lines;
}

// Good for one file: table_ is not reset, so a second Read would go on counting floors from the
// rows of the first.
class Reader {
public:
    std::optional<FloorFileFault> Read(std::string_view content) {
        if (content.size() > kMostFloorFileBytes)
            return Fault(Kind::TooLarge, 0);
        for (const std::string_view mark : kWideMarks)
            if (content.starts_with(mark))
                return Fault(Kind::OtherEncoding, 1);
        if (content.starts_with(kUtf8Mark))
            content.remove_prefix(kUtf8Mark.size());

        const Lines lines = SplitLines(content);
        // Searching from the end drops trailing blank lines: with a header, one row and one blank
        // line, filled stands on the row and count is 2. A blank line before that point is still a
        // fault.
        const auto filled = std::find_if(lines.texts.rbegin(), lines.texts.rend(),
                                         [](std::string_view line) { return !IsBlankLine(line); });
        if (filled == lines.texts.rend())
            return Fault(Kind::Empty, 0);
        const auto count = static_cast<int>(lines.texts.rend() - filled);
        for (int number = 1; number <= count; ++number) {
            const std::string_view line = lines.texts[static_cast<std::size_t>(number - 1)];
            // Editors often end a file without a line end. A last floor without one is taken
            // when it is a whole row; the sensor's read-back is what proves the table.
            const bool unended = number == static_cast<int>(lines.texts.size()) && !lines.lastEnded;
            if (unended && number > 1 && !IsWholeRow(line))
                return Fault(Kind::CutOff, number);
            if (auto fault = LineFault(number, line))
                return fault;
        }
        if (table_.displayFloors.empty())
            return Fault(Kind::NoFloors, 2);
        return std::nullopt;
    }

    // Call it only after Read found no fault; after a fault table_ may still hold the rows above
    // the faulty line. It moves them out.
    FloorTableEntries TakeTable() { return std::move(table_); }

private:
    static FloorFileFault Fault(Kind kind, int line) { return {.kind = kind, .line = line}; }
    static FloorFileFault FieldFault(Kind kind, int line, FloorFileField field) {
        return {.kind = kind, .line = line, .field = field};
    }

    std::optional<FloorFileFault> LineFault(int number, std::string_view line) {
        // Comes before the UTF-8 test because a NUL is valid UTF-8 and would pass there.
        if (HasControlCharacter(line))
            return Fault(Kind::ControlCharacter, number);
        if (!IsUtf8(line))
            return Fault(Kind::NotUtf8, number);
        // The header must match exactly, with no blanks trimmed. As this precedes the blank-line
        // test, a blank first line is a WrongHeader.
        if (number == 1)
            return line == kFloorFileHeader ? std::nullopt
                                            : std::optional(Fault(Kind::WrongHeader, number));
        if (IsBlankLine(line))
            return Fault(Kind::BlankLine, number);
        const auto floor = static_cast<int>(table_.displayFloors.size());
        if (floor >= kMostFloors)
            return Fault(Kind::TooManyFloors, number);

        const std::vector<std::string_view> fields = Split(line, ',');
        if (fields.size() != 3) {
            FloorFileFault fault = Fault(Kind::FieldCount, number);
            fault.fieldCount = static_cast<int>(fields.size());
            return fault;
        }
        const std::string_view physical = Trimmed(fields[0]);
        if (!IsDecimalInteger(physical))
            return FieldFault(Kind::NotAnInteger, number, FloorFileField::PhysicalFloor);
        // Compares values, not texts, so "+3" passes as floor 3. A number too large for long long
        // gives nullopt, which equals no floor and so is reported here as well.
        if (DecimalValue(physical) != floor) {
            FloorFileFault fault =
                FieldFault(Kind::WrongPhysicalFloor, number, FloorFileField::PhysicalFloor);
            fault.expectedFloor = floor;
            return fault;
        }
        // The display floor and the height, each by the rule of what the download can send.
        const struct {
            FloorFileField field;
            FloorColumn column;
        } entries[] = {{FloorFileField::DisplayFloor, FloorColumn::DisplayFloor},
                       {FloorFileField::Height, FloorColumn::Height}};
        int values[2] = {};
        for (std::size_t k = 0; k < 2; ++k) {
            const std::string_view text = Trimmed(fields[k + 1]);
            // With the digits checked first, a refusal by FloorEntryValue can be reported as
            // OutOfRange.
            if (!IsDecimalInteger(text))
                return FieldFault(Kind::NotAnInteger, number, entries[k].field);
            const auto value = FloorEntryValue(entries[k].column, std::string(text));
            if (!value)
                return FieldFault(Kind::OutOfRange, number, entries[k].field);
            values[k] = *value;
        }
        // Both entries are added only once both have passed, which keeps the two lists equally
        // long and the floor count right for the next line.
        table_.displayFloors.push_back(std::to_string(values[0]));
        table_.heights.push_back(std::to_string(values[1]));
        return std::nullopt;
    }

    FloorTableEntries table_;
};

} // namespace

FloorFileReading ReadFloorTableFile(std::string_view content) {
    Reader reader;
    FloorFileReading reading;
    reading.fault = reader.Read(content);
    // On a fault the rows read so far are dropped with the reader, and the table stays empty.
    if (!reading.fault)
        reading.table = reader.TakeTable();
    return reading;
}

std::string WriteFloorTableFile(const FloorTableEntries& table) {
    const std::size_t floors = table.displayFloors.size();
    // FindFloorTableFault leaves the row count to its caller, so the counts are checked here. Its
    // passing also guarantees that the FloorEntryValue results dereferenced below hold a value.
    if (floors == 0 || floors > static_cast<std::size_t>(kMostFloors) ||
        table.heights.size() != floors || FindFloorTableFault(table.displayFloors, table.heights))
        throw std::invalid_argument("The floor table cannot be written as a file");
    std::string file(kFloorFileHeader);
    file += '\n';
    for (std::size_t floor = 0; floor < floors; ++floor) {
        file += std::to_string(floor);
        file += ',';
        // Writes the converted value rather than the stored text, so the file holds plain
        // decimals. Display floor -1 with height 0 at the bottom becomes "0,-1,0".
        file +=
            std::to_string(*FloorEntryValue(FloorColumn::DisplayFloor, table.displayFloors[floor]));
        file += ',';
        file += std::to_string(*FloorEntryValue(FloorColumn::Height, table.heights[floor]));
        file += '\n';
    }
    return file;
}

} // namespace veltrano

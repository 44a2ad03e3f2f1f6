/*
 * Holds one table of a sample's fields, each with its key, kind and writing function, and builds
 * the CSV export by walking it. Header and record follow the same table, so keys and values stay
 * in the same columns. WriteCsv gathers the lines in a buffer and hands that to the caller's
 * function whenever it is large enough.
 */
#include "curves/SampleFields.h"

#include "curves/LocalTime.h"
#include "link/Conversions.h"

#include <array>

namespace veltrano {

namespace {

std::string Whole(int value) {
    return std::to_string(value);
}

std::string Flag(bool set) {
    return set ? "1" : "0";
}

std::string Scaled(std::int16_t raw, double scale) {
    // The point is fixed because a decimal comma would split the value into two CSV columns.
    return FormatDecimal(raw / scale, '.');
}

// The order here is the column order. The array size must match the number of entries: with fewer
// entries the remaining fields would have a null `write`, which CsvRecord calls.
const std::array<SampleField, 19> kFields = {{
    {"time", FieldKind::Text, [](const Sample& s) { return IsoLocalTime(s.timeMs); }},
    {"floor", FieldKind::Number, [](const Sample& s) { return Whole(s.reading.CurrentFloor()); }},
    {"physical_floor", FieldKind::Number,
     [](const Sample& s) { return Whole(s.reading.physicalFloor); }},
    {"direction", FieldKind::Number, [](const Sample& s) { return Whole(s.reading.direction); }},
    {"door", FieldKind::Number, [](const Sample& s) { return Flag(s.reading.DoorOpen()); }},
    {"height_m", FieldKind::Number,
     [](const Sample& s) { return Scaled(s.reading.height, StatusReading::kHeightScale); }},
    {"speed_m_s", FieldKind::Number,
     [](const Sample& s) { return Scaled(s.reading.speed, StatusReading::kSpeedScale); }},
    {"pitch", FieldKind::Number,
     [](const Sample& s) { return Scaled(s.reading.pitch, StatusReading::kAngleScale); }},
    {"roll", FieldKind::Number,
     [](const Sample& s) { return Scaled(s.reading.roll, StatusReading::kAngleScale); }},
    {"vibration", FieldKind::Number,
     [](const Sample& s) { return Scaled(s.reading.vibration, StatusReading::kVibrationScale); }},
    {"acc_x", FieldKind::Number,
     [](const Sample& s) {
         return Scaled(s.reading.accelerationX, StatusReading::kAccelerationScale);
     }},
    {"acc_y", FieldKind::Number,
     [](const Sample& s) {
         return Scaled(s.reading.accelerationY, StatusReading::kAccelerationScale);
     }},
    {"acc_z", FieldKind::Number,
     [](const Sample& s) {
         return Scaled(s.reading.accelerationZ, StatusReading::kAccelerationScale);
     }},
    {"acc_max_10min", FieldKind::Number,
     [](const Sample& s) {
         return Scaled(s.reading.accelerationMax, StatusReading::kAccelerationScale);
     }},
    {"acc_min_10min", FieldKind::Number,
     [](const Sample& s) {
         return Scaled(s.reading.accelerationMin, StatusReading::kAccelerationScale);
     }},
    {"calibrated_base", FieldKind::Number,
     [](const Sample& s) { return Flag(s.reading.baseCalibrated); }},
    {"calibrated_floor", FieldKind::Number,
     [](const Sample& s) { return Flag(s.reading.floorsCalibrated); }},
    {"stuck", FieldKind::Number, [](const Sample& s) { return Flag(s.reading.stuck); }},
    {"limit", FieldKind::Number, [](const Sample& s) { return Flag(s.reading.limit); }},
}};

constexpr std::size_t kPieceBytes = 64 * 1024;

} // namespace

std::span<const SampleField> SampleFields() {
    return kFields;
}

std::string CsvHeader() {
    std::string header;
    for (const SampleField& field : kFields) {
        // An empty text marks the first column, which works because the first key is not empty;
        // CsvRecord relies on the time's text in the same way.
        if (!header.empty())
            header += ',';
        header += field.key;
    }
    return header;
}

// No value holds a comma, a quote or a line break, so none is quoted.
std::string CsvRecord(const Sample& sample) {
    std::string record;
    for (const SampleField& field : kFields) {
        if (!record.empty())
            record += ',';
        record += field.write(sample);
    }
    return record;
}

bool WriteCsv(const SampleStore& samples, std::size_t from, std::size_t to,
              const std::function<bool(std::string_view)>& write) {
    // The header goes into the first piece, so an export of no samples still writes it.
    std::string piece = CsvHeader();
    piece += kCsvLineEnd;
    for (std::size_t index = from; index < to; ++index) {
        piece += CsvRecord(samples[index]);
        piece += kCsvLineEnd;
        // Tested after a whole record, so each piece ends at a line end and may exceed the limit
        // by part of a line.
        if (piece.size() >= kPieceBytes) {
            if (!write(piece))
                return false;
            piece.clear();
        }
    }
    // Hands over what is left. When the last record has just filled a piece, this is an empty
    // text, and `write` must accept it.
    return write(piece);
}

} // namespace veltrano

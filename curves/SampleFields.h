#pragma once

#include "curves/Sample.h"
#include "curves/SampleStore.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace veltrano {

// How a field's value is written: text (the time) is quoted where the format quotes texts,
// numbers stand bare.
enum class FieldKind { Text, Number };

// One field of a sample as the tool hands it out: the export's column and any other listing
// of samples use these keys, in this order, with these texts.
struct SampleField {
    std::string_view key;
    FieldKind kind;
    // The value as text: numbers with a point as decimal separator whatever the locale, no
    // exponent, no trailing zeros; the time in ISO 8601 local time (IsoLocalTime).
    std::string (*write)(const Sample&);
};

// time, floor, physical_floor, direction, door, height_m, speed_m_s, pitch, roll, vibration,
// acc_x, acc_y, acc_z, acc_max_10min, acc_min_10min, calibrated_base, calibrated_floor, stuck,
// limit. `floor` is the display floor as the window shows it, `direction` the register's value
// (0 stop, 1 up, 2 down, others as read); door and the flags are 1 or 0.
std::span<const SampleField> SampleFields();

// The CSV export: UTF-8, comma-separated, one header line of the keys, then a line a sample.
// Lines end in CR LF, as RFC 4180 has it.
inline constexpr std::string_view kCsvLineEnd = "\r\n";
std::string CsvHeader();
std::string CsvRecord(const Sample& sample);

// Writes the header and the samples [from, to) in pieces of some 64 KiB to `write`, which
// returns false to stop (a full disk); returns whether everything was written.
bool WriteCsv(const SampleStore& samples, std::size_t from, std::size_t to,
              const std::function<bool(std::string_view)>& write);

} // namespace veltrano

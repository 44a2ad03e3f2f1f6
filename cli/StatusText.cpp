/*
 * Builds the program's text output from values already read; nothing here talks to the sensor or
 * prints. The two blocks for people are laid out by hand in padded columns, with raw registers
 * divided by their scales on the way. The JSON line instead walks the field table in
 * curves/SampleFields.h, so its keys, order and number texts follow that table.
 */
#include "cli/StatusText.h"

#include "curves/SampleFields.h"
#include "link/Conversions.h"

#include <array>
#include <sstream>

namespace veltrano::cli {

namespace {

// The scale is a double, so the division keeps the fraction: a register of 1234 at a scale of 1000
// is 1.234 when FormatDecimal gets it.
std::string Scaled(std::int16_t value, double scale) {
    return FormatDecimal(value / scale);
}

// The register value is the index into the words, so their order matters. The bound is checked
// first: 2 gives "down", 3 gives "unknown (3)".
std::string DirectionWord(std::uint8_t direction) {
    constexpr std::array<const char*, 3> kWords = {"stopped", "up", "down"};
    return direction < kWords.size() ? kWords[direction]
                                     : "unknown (" + std::to_string(direction) + ")";
}

const char* OnOff(bool on) {
    return on ? "on" : "off";
}

const char* YesNo(bool yes) {
    return yes ? "yes" : "no";
}

} // namespace

std::string StatusBlockText(const StatusReading& reading) {
    using R = StatusReading;
    std::ostringstream text;
    // The labels are padded to 19 characters to line the values up; a longer label means padding
    // them all again. int{} makes the physical floor print as a number, where a stream would write
    // a one-byte type as a character.
    text << "floor              " << reading.CurrentFloor() << '\n'
         << "physical floor     " << int{reading.physicalFloor} << '\n'
         << "direction          " << DirectionWord(reading.direction) << '\n'
         << "door               " << (reading.DoorOpen() ? "open" : "closed") << '\n'
         << "height             " << Scaled(reading.height, R::kHeightScale) << " m\n"
         << "speed              " << Scaled(reading.speed, R::kSpeedScale) << " m/s\n"
         << "pitch              " << Scaled(reading.pitch, R::kAngleScale) << "°\n"
         << "roll               " << Scaled(reading.roll, R::kAngleScale)
         << "°\n"
         // The sensor does not say what its vibration amplitude measures: shown as the window
         // shows it, the register's value / 1000, and said to have no known unit.
         << "vibration          " << Scaled(reading.vibration, R::kVibrationScale)
         << " (unit unknown)\n"
         << "acceleration x     " << Scaled(reading.accelerationX, R::kAccelerationScale)
         << " m/s²\n"
         << "acceleration y     " << Scaled(reading.accelerationY, R::kAccelerationScale)
         << " m/s²\n"
         << "acceleration z     " << Scaled(reading.accelerationZ, R::kAccelerationScale)
         << " m/s²\n"
         << "10 min largest a   " << Scaled(reading.accelerationMax, R::kAccelerationScale)
         << " m/s²\n"
         << "10 min smallest a  " << Scaled(reading.accelerationMin, R::kAccelerationScale)
         << " m/s²\n"
         << "base calibrated    " << YesNo(reading.baseCalibrated) << '\n'
         << "floors calibrated  " << YesNo(reading.floorsCalibrated) << '\n'
         << "stuck floor        " << YesNo(reading.stuck) << '\n'
         << "limit triggered    " << YesNo(reading.limit) << '\n';
    return text.str();
}

std::string StatusJsonLine(const Sample& sample) {
    std::string line = "{";
    for (const SampleField& field : SampleFields()) {
        // Only before the first field does the line hold just the opening brace, so the comma goes
        // between fields and never leads.
        if (line.size() > 1)
            line += ',';
        line += '"';
        line += field.key;
        line += "\":";
        // A value that is not text goes in without quotes, so its writer has to produce a valid
        // JSON number.
        const std::string value = field.write(sample);
        // The texts are times: digits and -:.+T, nothing JSON would have to escape.
        line += field.kind == FieldKind::Text ? '"' + value + '"' : value;
    }
    return line + '}';
}

std::string ParametersText(const WorkingParameters& parameters) {
    std::ostringstream text;
    // Mode 0 has its own word and every other value takes the second one, so a mode of 2 would
    // also show as "manual" or "display". Thresholds are printed undivided: 15 stands for 1.5 g.
    text << "detect-mode     " << (parameters.detectionMode == 0 ? "auto" : "manual") << '\n'
         << "display-mode    " << (parameters.displayMode == 0 ? "physical" : "display") << '\n'
         << "threshold-max   " << parameters.thresholdMax << " (0.1 g)\n"
         << "threshold-min   " << parameters.thresholdMin << " (0.1 g)\n"
         << "enable-door     " << OnOff(parameters.doorDetection) << '\n'
         << "enable-stuck    " << OnOff(parameters.stuckDetection) << '\n'
         << "enable-limit    " << OnOff(parameters.limitDetection) << '\n';
    return text.str();
}

} // namespace veltrano::cli

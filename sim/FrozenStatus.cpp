/*
 * Renders the status registers as text, one line per address, for a parked car and default line
 * settings. The values pass through the register map rather than coming straight from the car, so
 * the text shows what a read of each register yields.
 */
#include "sim/FrozenStatus.h"

#include "sim/ParkedCar.h"
#include "sim/SensorRegisters.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace sensorsim {

namespace {

struct NamedRegister {
    std::uint16_t reg;
    std::string_view name;
};

// Looked up by address, so the order of entries does not matter; an address in the status range
// without an entry is printed as "reserved".
constexpr std::array<NamedRegister, 22> kStatusNames = {{
    {reg::kDirection, "direction (0 stopped, 1 up, 2 down)"},
    {reg::kCurrentFloor, "current floor (one byte, -2 reads 254)"},
    {reg::kPhysicalFloor, "physical floor"},
    {reg::kDisplayMode, "display mode"},
    {reg::kCalibration, "calibration (high byte base station, low byte floors)"},
    {reg::kStuckMax, "stuck-floor threshold max, 0.1 g"},
    {reg::kStuckMin, "stuck-floor threshold min, 0.1 g"},
    {reg::kBusAddress, "bus address"},
    {reg::kBaudCode, "baud-rate code"},
    {reg::kPitch, "pitch"},
    {reg::kRoll, "roll"},
    {reg::kVibration, "vibration, 0.001"},
    {reg::kSpeed, "speed, 0.01 m/s"},
    {reg::kHeight, "height, 0.1 m"},
    {reg::kStuck, "stuck floor"},
    {reg::kAccelX, "X acceleration, 0.1 m/s^2"},
    {reg::kAccelY, "Y acceleration, 0.1 m/s^2"},
    {reg::kAccelZ, "Z acceleration, 0.1 m/s^2"},
    {reg::kLimit, "limit triggered"},
    {reg::kAccelMax, "ten-minute maximum, 0.1 m/s^2"},
    {reg::kAccelMin, "ten-minute minimum, 0.1 m/s^2"},
    {reg::kDoor, "door (1 open)"},
}};

} // namespace

std::string FrozenStatusText() {
    SensorRegisters registers(LineSettings{}, 0);
    ParkedCar car;
    // Zero elapsed time hands the car the floor plan held in the registers. Its readings must be
    // stored before the loop, which looks at the registers alone.
    car.Advance(std::chrono::milliseconds(0), registers.Plan());
    registers.SetReadings(car.Readings());

    std::string text;
    for (std::uint16_t reg = reg::kStatusFirst; reg <= reg::kStatusLast; ++reg) {
        const auto named = std::find_if(kStatusNames.begin(), kStatusNames.end(),
                                        [reg](const NamedRegister& n) { return n.reg == reg; });
        const std::string_view name = named == kStatusNames.end() ? "reserved" : named->name;
        // A register that yields no value is printed as 0, so the line still appears.
        const std::uint16_t value = registers.Read(reg).value_or(0);
        text += "  " + std::to_string(reg) + " " + std::string(name) + ": " + std::to_string(value);
        // With the top bit set the signed reading follows in brackets: 65534 is printed as "65534
        // (-2)", while 254 stays as it is.
        if (value >= 0x8000)
            text += " (" + std::to_string(static_cast<std::int16_t>(value)) + ")";
        text += '\n';
    }
    return text;
}

} // namespace sensorsim

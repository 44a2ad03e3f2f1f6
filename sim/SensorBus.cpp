/*
 * Routes a frame to at most one station and runs it there. Addressee yields the index Handle
 * takes; a car's clock moves only in Handle, so unaddressed cars lag until their next frame. Line
 * changes come back later through Apply.
 */
#include "sim/SensorBus.h"

#include <stdexcept>

namespace sensorsim {

namespace {

constexpr std::uint8_t kWhoeverIsThere = 0;

} // namespace

SensorBus::SensorBus(std::vector<BusSensor> sensors, Clock::time_point start) {
    // BaudCode() reads the front station, so there must be one.
    if (sensors.empty())
        throw std::invalid_argument("a line without sensors");
    stations_.reserve(sensors.size());
    for (const BusSensor& sensor : sensors) {
        // A zero step fits the car to its floor table, so readings exist before the first request.
        sensor.car.Advance(std::chrono::milliseconds(0), sensor.registers.Plan());
        sensor.registers.SetReadings(sensor.car.Readings());
        stations_.push_back({sensor.registers, sensor.car, ModbusSlave(sensor.registers), start});
    }
}

std::optional<std::size_t> SensorBus::Addressee(std::span<const std::uint8_t> frame) const {
    for (std::size_t i = 0; i < stations_.size(); ++i) {
        if (!stations_[i].slave.Accepts(frame))
            continue;
        if (frame[0] == kWhoeverIsThere && stations_.size() > 1)
            return std::nullopt;
        // With duplicate addresses the lowest index wins.
        return i;
    }
    return std::nullopt;
}

SlaveResponse SensorBus::Handle(std::size_t sensor, std::span<const std::uint8_t> frame,
                                Execution execution, Clock::time_point now) {
    Station& station = stations_.at(sensor);
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(now - station.lastAdvance);
    if (elapsed.count() > 0) {
        // Adding the whole milliseconds, not jumping to `now`, keeps the remainder: calls 1.6 ms
        // apart advance 1 ms, then 2 ms.
        station.lastAdvance += elapsed;
        station.car.Advance(elapsed, station.registers.Plan());
        station.registers.SetReadings(station.car.Readings());
    }
    return station.slave.Handle(frame, execution);
}

void SensorBus::Apply(const LineChange& change) {
    for (std::size_t i = 0; i < stations_.size(); ++i) {
        SensorRegisters& registers = stations_[i].registers;
        const std::uint8_t address =
            i == change.sensor ? change.settings.address : registers.Line().address;
        // The shared rate code goes to all stations, keeping BaudCode() true for each.
        registers.ApplyLine({address, change.settings.baudCode});
    }
}

} // namespace sensorsim

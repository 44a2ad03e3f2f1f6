#pragma once

#include "sim/Car.h"
#include "sim/ModbusSlave.h"
#include "sim/SensorRegisters.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace sensorsim {

// One sensor on the line: its registers and the car it rides on, both kept by the caller.
struct BusSensor {
    SensorRegisters& registers;
    Car& car;
};

// A write to one sensor's address or rate, to apply once its acknowledgement is on the line.
struct LineChange {
    std::size_t sensor = 0;
    LineSettings settings;
};

// The sensors sharing one RS-485 line. Every sensor hears every frame and only the one it
// names answers, so the line carries one reply at a time. Address 0 ("whoever is on the line")
// is answered only while a single sensor is on it: with more, their replies would collide and
// arrive as garbage, so none answers. Two sensors that end up at the same address do not
// collide here: the one given first serves, the other stays silent.
class SensorBus {
public:
    using Clock = std::chrono::steady_clock;

    SensorBus(std::vector<BusSensor> sensors, Clock::time_point start);

    // The sensor that answers the frame; nullopt when every sensor stays silent.
    std::optional<std::size_t> Addressee(std::span<const std::uint8_t> frame) const;

    // Carries out a frame the sensor answers, its car worked out up to `now` first, so that
    // an idle line costs nothing.
    SlaveResponse Handle(std::size_t sensor, std::span<const std::uint8_t> frame,
                         Execution execution, Clock::time_point now);

    // An address moves only its own sensor. The line has a single rate, so a new rate moves
    // every sensor, as if the installer had set all of them alike.
    void Apply(const LineChange& change);

    // The rate code every sensor on the line shares.
    int BaudCode() const { return stations_.front().registers.Line().baudCode; }

private:
    struct Station {
        SensorRegisters& registers;
        Car& car;
        ModbusSlave slave;
        Clock::time_point lastAdvance;
    };

    std::vector<Station> stations_;
};

} // namespace sensorsim

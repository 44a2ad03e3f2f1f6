#pragma once

#include "link/StatusBlock.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace veltrano {

// One decoded status reply and the wall-clock time it was decoded at, in milliseconds since
// 1970-01-01 00:00 UTC. The reading stays as the registers gave it (32 bytes), so a week of
// samples costs little and every value is exactly what the window showed.
struct Sample {
    std::int64_t timeMs = 0;
    StatusReading reading;

    bool operator==(const Sample&) const = default;
};

// The quantities drawn over time.
enum class Curve : std::uint8_t {
    Height,
    Floor,
    Speed,
    AccelerationX,
    AccelerationY,
    AccelerationZ,
    Vibration,
    Pitch,
    Roll,
};

inline constexpr std::size_t kCurveCount = 9;
inline constexpr std::array<Curve, kCurveCount> kAllCurves = {
    Curve::Height,        Curve::Floor,         Curve::Speed,
    Curve::AccelerationX, Curve::AccelerationY, Curve::AccelerationZ,
    Curve::Vibration,     Curve::Pitch,         Curve::Roll,
};

// The whole number a curve is drawn from: the signed register, or the display floor. Every
// one fits in 16 bits.
std::int16_t RawValue(const Sample& sample, Curve curve);

// What the raw value is divided by to be in the curve's unit (m, m/s, m/s², degrees).
double Scale(Curve curve);

inline double Value(const Sample& sample, Curve curve) {
    return RawValue(sample, curve) / Scale(curve);
}

} // namespace veltrano

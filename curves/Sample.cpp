/*
 * Maps each curve to its raw number and to the divisor that brings it to the curve's unit; Value
 * in the header divides the one by the other. A new curve needs a case in both switches.
 */
#include "curves/Sample.h"

namespace veltrano {

std::int16_t RawValue(const Sample& sample, Curve curve) {
    const StatusReading& r = sample.reading;
    switch (curve) {
    case Curve::Height:
        return r.height;
    case Curve::Floor:
        return static_cast<std::int16_t>(r.CurrentFloor());
    case Curve::Speed:
        return r.speed;
    case Curve::AccelerationX:
        return r.accelerationX;
    case Curve::AccelerationY:
        return r.accelerationY;
    case Curve::AccelerationZ:
        return r.accelerationZ;
    case Curve::Vibration:
        return r.vibration;
    case Curve::Pitch:
        return r.pitch;
    case Curve::Roll:
        return r.roll;
    }
    // Reached only by a value outside the enumeration; without a default label a compiler can warn
    // about a forgotten curve.
    return 0;
}

double Scale(Curve curve) {
    switch (curve) {
    case Curve::Height:
        return StatusReading::kHeightScale;
    case Curve::Floor:
        return 1;
    case Curve::Speed:
        return StatusReading::kSpeedScale;
    case Curve::AccelerationX:
    case Curve::AccelerationY:
    case Curve::AccelerationZ:
        return StatusReading::kAccelerationScale;
    case Curve::Vibration:
        return StatusReading::kVibrationScale;
    case Curve::Pitch:
    case Curve::Roll:
        return StatusReading::kAngleScale;
    }
    // Value divides by this, so the fallback is 1 and not 0.
    return 1;
}

} // namespace veltrano

#pragma once

#include "link/Bytes.h"
#include "sim/RtuCrc.h"

#include <initializer_list>

namespace sensorsim::test {

// A frame from its bytes without the CRC.
inline veltrano::TMybuf Sealed(std::initializer_list<std::uint8_t> body) {
    veltrano::TMybuf frame(body);
    AppendCrc(frame);
    return frame;
}

} // namespace sensorsim::test

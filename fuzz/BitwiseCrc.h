#pragma once

// The fuzzers judge frames by the same bit-by-bit CRC as the tests.
#include "support/BitwiseCrc.h"

namespace veltrano::fuzz {

using testing::BitwiseCrc16;
using testing::EndsInItsCrc;

} // namespace veltrano::fuzz

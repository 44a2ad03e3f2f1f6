#pragma once

#include "link/Bytes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace veltrano {

// The lenient codec of the request recipe. Requests are composed as hex text (two digits per
// byte, high digit first) and turned into bytes only at the end.

// Every character but 0-9, A-F, a-f separates; in each run of digits pairs are taken from the
// left and a lone digit stands for itself ("ABC" gives AB 0C). Never fails.
TMybuf HexToBytes(std::string_view hexText);

// CRC-16/MODBUS of the complete digit pairs after blanks are removed, as four uppercase
// digits with the low byte first (the order the CRC goes on the wire). A pair that is not
// two hex digits raises ConversionError for "$<pair>". Any length is accepted.
std::string Crc16Text(std::string_view hexText);

// The low 16 bits of value as uppercase hex, zero-padded to at least width digits.
std::string HexWord(std::int32_t value, int width);

// Two uppercase hex digits of a byte.
std::string HexByte(std::uint8_t value);

} // namespace veltrano

#pragma once

#include "link/Bytes.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace veltrano {

// The strict codec of the fixed-text requests (device address, baud rate, baud probe).

// CRC-16/MODBUS starts from this register value.
inline constexpr std::uint16_t kCrc16Seed = 0xFFFF;

// Entry i: the CRC-16/MODBUS register after the single byte i from a register of 0.
const std::array<std::uint16_t, 256>& Crc16Table();

// Table-driven CRC-16/MODBUS; with seed 0xFFFF the standard checksum.
std::uint16_t TableCrc16(std::uint16_t seed, std::span<const std::uint8_t> bytes);

// Normal form of a hex text: pairs of uppercase digits separated by one blank. Accepts only
// blanks, commas, 0-9 and A-F; on false the text is left exactly as it was.
bool FormatHexText(std::string& hexText);

// Bytes of a hex text in normal form; empty when FormatHexText refuses the text.
TMybuf ParseHexText(const std::string& hexText);

// CRC text of a checksum: low byte then high byte, two uppercase digits each.
std::string CrcText(std::uint16_t crc);

// The CRC text of a fixed-text request's bytes; "FFFF" (the checksum of no bytes) when the
// text is not a valid hex text.
std::string FixedTextCrcText(const std::string& hexText);

// A fixed-text request as it goes out: its text, a blank and its CRC text, parsed; no bytes
// when the text is not a valid hex text.
TMybuf FixedTextFrame(const std::string& hexText);

} // namespace veltrano

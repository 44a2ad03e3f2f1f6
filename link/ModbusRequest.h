#pragma once

#include "link/Bytes.h"
#include "link/ModbusReply.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrano {

// One Modbus-RTU request as the sensor understands it, without the address: the function,
// the first register and the words that follow it. Every request of the window and of the
// command-line program is built from one of these, so both send the same bytes.
//
//   03 read holding:    register, quantity                 words = {quantity}
//   06 write single:    register, value                    words = {value}
//   10 write multiple:  register, quantity, byte count,    words = the values
//                       the values
struct ModbusRequest {
    FunctionCode function = FunctionCode::ReadHolding;
    std::uint16_t firstRegister = 0;
    std::vector<std::uint16_t> words;

    // The request after the address as hex text without blanks, e.g. "0300FF0001".
    std::string PduText() const;

    bool operator==(const ModbusRequest&) const = default;
};

ModbusRequest ReadHolding(std::uint16_t firstRegister, std::uint16_t quantity);
ModbusRequest WriteSingle(std::uint16_t reg, std::uint16_t value);
// At most 127 values: the byte count travels in one byte.
ModbusRequest WriteMultiple(std::uint16_t firstRegister, std::vector<std::uint16_t> values);

// The most bytes the sensor's answer to the request can take on the line: a read answers with
// address, function, byte count, two bytes a register and the CRC; a write echoes its first
// six bytes and the CRC.
std::size_t LongestReplyBytes(const ModbusRequest& request);

// A device address as requests carry it: one or two hex digits once blanks are removed,
// naming 01 to F7 (0 is the broadcast address, F8 to FF are reserved). Gives the address as
// replies carry it back, two capital digits ("1" and " 0 1" become "01", "a" becomes "0A");
// nothing for any other text.
inline constexpr std::uint8_t kLowestDeviceAddress = 0x01;
inline constexpr std::uint8_t kHighestDeviceAddress = 0xF7;
std::optional<std::string> DeviceAddressText(std::string_view typed);

// Four hex digits a word, high digit first, no blanks: how values sit in a request text.
std::string WordsText(const std::vector<std::uint16_t>& words);

// The frame text: the address text, the request, and its CRC text (low byte first). The
// address is taken as written; a character that is not a hex digit makes the CRC throw
// ConversionError, as the window's requests always have.
std::string FrameText(std::string_view addressText, const ModbusRequest& request);

// The frame's bytes.
TMybuf FrameBytes(std::string_view addressText, const ModbusRequest& request);

// Spaced hex text of the requests the window keeps whole in hidden edits: the address query
// ("00 03 00 10 00 01"), the bodies of the address and rate writes ("06 00 10 00",
// "06 00 11 00": function, register, value high byte) and the rate probe, CRC included.
const std::string& AddressQueryText();
const std::string& SetAddressBodyText();
const std::string& SetBaudRateBodyText();
const std::string& BaudRateProbeText();

} // namespace veltrano

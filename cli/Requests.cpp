/*
 * Builds the CLI's request frames as bytes, without sending them: each function turns hex text or
 * a ModbusRequest into a TMybuf through shared frame helpers, and keeps no state.
 */
#include "cli/Requests.h"

#include "link/Codec.h"
#include "link/Unit_CRC.h"

namespace veltrano::cli {

namespace {

// "01" + " " + "06 00 10 00" + " " + "02": the three parts of a write the window joins.
TMybuf FixedWrite(std::uint8_t address, const std::string& body, std::uint8_t value) {
    return FixedTextFrame(HexByte(address) + " " + body + " " + HexByte(value));
}

} // namespace

TMybuf RequestFrame(std::uint8_t address, const ModbusRequest& request) {
    return FrameBytes(HexByte(address), request);
}

TMybuf AddressQueryFrame() {
    return FixedTextFrame(AddressQueryText());
}

// The current address leads the frame; the new one travels as its closing value.
TMybuf SetAddressFrame(std::uint8_t address, std::uint8_t newAddress) {
    return FixedWrite(address, SetAddressBodyText(), newAddress);
}

// The cast keeps the low eight bits, so 258 would become 2: pass codes within 0 to 255.
TMybuf SetBaudRateFrame(std::uint8_t address, int rateCode) {
    return FixedWrite(address, SetBaudRateBodyText(), static_cast<std::uint8_t>(rateCode));
}

// Parsed directly, not through FixedTextFrame like the other fixed texts.
TMybuf BaudRateProbeFrame() {
    return ParseHexText(BaudRateProbeText());
}

} // namespace veltrano::cli

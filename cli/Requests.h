#pragma once

#include "link/Bytes.h"
#include "link/ModbusRequest.h"

#include <cstdint>

namespace veltrano::cli {

// The frames the command-line program sends. They are made by the same builders as the
// window's requests (link/ModbusRequest.h, link/Unit_CRC.h), so both send the same bytes.

// A request to one device, as the window's request recipe frames it.
TMybuf RequestFrame(std::uint8_t address, const ModbusRequest& request);

// The fixed-text requests: the address query and the rate probe go to bus address 0; the
// address and rate changes to the device's address.
TMybuf AddressQueryFrame();
TMybuf SetAddressFrame(std::uint8_t address, std::uint8_t newAddress);
TMybuf SetBaudRateFrame(std::uint8_t address, int rateCode);
TMybuf BaudRateProbeFrame();

} // namespace veltrano::cli

#pragma once

namespace veltrano {

class ResponseDispatcher;
class TForm1;

// Finds the sensor's line rate: the port is opened at every rate of cbb_Baud in turn and a
// probe reads the rate code at bus address 0, until the code of the rate tried comes back.
// The probe's reply is taken by the dispatcher's probe hook while the scan runs.
void RegisterBaudScanHooks(TForm1& form, ResponseDispatcher& dispatcher);

} // namespace veltrano

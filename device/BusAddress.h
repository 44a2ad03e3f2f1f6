#pragma once

namespace veltrano {

class ResponseDispatcher;
class TForm1;

// The sensor's bus address, queried at bus address 0, and the fixed-text writes of a new
// address and a new line rate. The query's reply (00 03 02 00 xx) is taken by the dispatcher's
// address hook while no baud-rate scan runs.
void RegisterBusAddressHooks(TForm1& form, ResponseDispatcher& dispatcher);

} // namespace veltrano

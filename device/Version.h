#pragma once

namespace veltrano {

class ResponseDispatcher;
class TForm1;

// Firmware version ("28") and configuration summary ("00", which has no decoder).
void RegisterVersionDecoders(TForm1& form, ResponseDispatcher& dispatcher);

} // namespace veltrano

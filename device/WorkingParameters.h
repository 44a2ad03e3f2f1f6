#pragma once

namespace veltrano {

class ResponseDispatcher;
class TForm1;

// Floor detection mode, floor display mode, stuck-floor thresholds and detection enables:
// each written and read back.
void RegisterWorkingParameterDecoders(TForm1& form, ResponseDispatcher& dispatcher);

} // namespace veltrano

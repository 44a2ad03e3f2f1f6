#pragma once

namespace veltrano {

class ResponseDispatcher;
class TForm1;

// The sensor's floor table read into AdvStringGrid2: the count ("23"), then the display
// floors ("24") and the heights ("25") of that many floors.
void RegisterFloorReadBackDecoders(TForm1& form, ResponseDispatcher& dispatcher);

} // namespace veltrano

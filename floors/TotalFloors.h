#pragma once

#include <string_view>

namespace veltrano {

class ResponseDispatcher;
class TForm1;

// The total number of floors in register 0: written on its own ("18") and read back ("19").
// Its write as the first step of the floor download ("20") is the download's.
// Writes the total of Edit65 (1 to 100, or a message box) under the given command code.
void WriteTotalFloors(TForm1& form, std::string_view code);

void RegisterTotalFloorDecoders(TForm1& form, ResponseDispatcher& dispatcher);

} // namespace veltrano

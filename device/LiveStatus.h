#pragma once

namespace veltrano {

class ResponseDispatcher;
class TForm1;

// The status block ("15"): registers 3 to 30 in one read, shown in the live status group.
void RegisterLiveStatusDecoders(TForm1& form, ResponseDispatcher& dispatcher);

} // namespace veltrano

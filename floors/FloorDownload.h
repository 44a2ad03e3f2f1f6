#pragma once

namespace veltrano {

class ResponseDispatcher;
class TForm1;

// The floor download: the total ("20"), then the display floors ("21"), then the heights
// ("22"), each block sent when the sensor acknowledges the one before.
void RegisterFloorDownloadDecoders(TForm1& form, ResponseDispatcher& dispatcher);

} // namespace veltrano

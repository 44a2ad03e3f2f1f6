// The features of the window hand their reply decoders to the dispatcher here, and only here.
#include "device/BaudScan.h"
#include "device/BusAddress.h"
#include "device/LiveStatus.h"
#include "device/Version.h"
#include "device/WorkingParameters.h"
#include "floors/FloorDownload.h"
#include "floors/FloorReadBack.h"
#include "floors/TotalFloors.h"
#include "shell/Unit1.h"

namespace veltrano {

void TForm1::RegisterDecoders() {
    RegisterLiveStatusDecoders(*this, dispatcher_);
    RegisterWorkingParameterDecoders(*this, dispatcher_);
    RegisterVersionDecoders(*this, dispatcher_);
    RegisterBusAddressHooks(*this, dispatcher_);
    RegisterBaudScanHooks(*this, dispatcher_);
    RegisterTotalFloorDecoders(*this, dispatcher_);
    RegisterFloorDownloadDecoders(*this, dispatcher_);
    RegisterFloorReadBackDecoders(*this, dispatcher_);
}

} // namespace veltrano

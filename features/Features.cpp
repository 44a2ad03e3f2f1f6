// The features of the window hand their reply decoders to the dispatcher here, and only here.
#include "device/LiveStatus.h"
#include "device/Version.h"
#include "device/WorkingParameters.h"
#include "shell/Unit1.h"

namespace veltrano {

void TForm1::RegisterDecoders() {
    RegisterLiveStatusDecoders(*this, dispatcher_);
    RegisterWorkingParameterDecoders(*this, dispatcher_);
    RegisterVersionDecoders(*this, dispatcher_);
}

} // namespace veltrano

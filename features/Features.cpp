// The features of the window hand their reply decoders to the dispatcher here, and only here.
#include "device/Version.h"
#include "shell/Unit1.h"

namespace veltrano {

void TForm1::RegisterDecoders() {
    RegisterVersionDecoders(*this, dispatcher_);
}

} // namespace veltrano

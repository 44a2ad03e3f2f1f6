#include "shell/Unit1.h"

namespace veltrano {

// Stops automatic status polling. Every request button except the single status read clicks
// this first, so that the outstanding command code is its own.
void TForm1::Button3Click() {
    Timer5.SetEnabled(false);
}

} // namespace veltrano

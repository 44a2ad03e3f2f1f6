#include "shell/Unit1.h"

// Handlers that are bound to their controls but whose features are not built yet. Each
// feature moves its handlers out of this file into its own folder as it lands.

namespace veltrano {

void TForm1::Button12Click() {}
void TForm1::Timer_bautTimer() {}
void TForm1::Button4Click() {}
void TForm1::Button5Click() {}
void TForm1::Button6Click() {}

} // namespace veltrano

#include "shell/Unit1.h"

// Handlers that are bound to their controls but whose features are not built yet. Each
// feature moves its handlers out of this file into its own folder as it lands.

namespace veltrano {

void TForm1::Button12Click() {}
void TForm1::Timer_bautTimer() {}
void TForm1::Button4Click() {}
void TForm1::Button5Click() {}
void TForm1::Button6Click() {}
void TForm1::Button21Click() {}
void TForm1::Button18Click() {}
void TForm1::Button9Click() {}
void TForm1::Button14Click() {}
void TForm1::Button22Click() {}
void TForm1::Button8Click() {}
void TForm1::Button19Click() {}
void TForm1::Button20Click() {}
void TForm1::Button23Click() {}
void TForm1::sendlc(int, int) {}
void TForm1::sendheight(int, int) {}

} // namespace veltrano

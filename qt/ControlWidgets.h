#pragma once

#include <QWidget>

namespace veltrano {

class Control;
class TForm1;

// What assistive technology hears about a value shown greyed because it is no longer current.
inline constexpr const char* kStaleDescription = "数值已过时：设备无应答";

// Creates the widget that shows one control of the window model and binds the two both ways:
// the widget follows every change of the control, user input goes into the control at once,
// and user events run the control's handler through the form, which reports what escapes.
// Timers have no widget; they are driven by TimerDriver.
QWidget* CreateControlWidget(Control& control, TForm1& form, QWidget* parent);

} // namespace veltrano

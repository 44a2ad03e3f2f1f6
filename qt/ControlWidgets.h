#pragma once

#include <QWidget>

namespace veltrano {

class Control;
class TForm1;

// What assistive technology hears about a value shown greyed because it is no longer current.
QString StaleDescription();

// Creates the widget that shows one control of the window model and binds the two both ways:
// the widget follows every change of the control, user input goes into the control at once,
// and user events run the control's handler through the form, which reports what escapes.
// The texts of the model are shown in the language in use, and shown anew when it changes.
// Timers have no widget; they are driven by TimerDriver.
QWidget* CreateControlWidget(Control& control, TForm1& form, QWidget* parent);

} // namespace veltrano

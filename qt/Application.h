#pragma once

#include "features/ServiceTool.h"
#include "qt/CurvesOpener.h"
#include "qt/FormView.h"
#include "qt/QtDialogs.h"
#include "serial/QtComm.h"
#include "serial/SystemPortList.h"

namespace veltrano {

// The tool as it runs: the window's logic on the real serial port, the system's port list and
// real message boxes, shown in its widgets view. Needs a QApplication.
class Application {
public:
    Application();

    // Shows the window. The port list, which asks the system, is filled right after the first
    // paint, so the window is on the screen without waiting for it.
    void Show();

    TForm1& Form() { return tool_.form; }
    ServiceTool& Tool() { return tool_; }
    FormView& View() { return view_; }
    CurvesOpener& Curves() { return curves_; }

private:
    QtComm comm_;
    SystemPortList ports_;
    QtDialogs dialogs_;
    ServiceTool tool_;
    FormView view_;
    CurvesOpener curves_{view_, tool_.liveCurves, tool_.form};
};

} // namespace veltrano

#pragma once

#include "device/BaudScanProgress.h"
#include "shell/Feature.h"

namespace veltrano {

// "波特率查询" finds the sensor's line rate: the port is opened at every rate of cbb_Baud in
// turn and a probe reads the rate code at bus address 0, until the code of the rate tried
// comes back. The lime Shape_baut is the scan state; the probe's reply is taken by the
// dispatcher's probe hook while it is lime.
class BaudScan : public Feature {
public:
    explicit BaudScan(TForm1& form);

    void Button12Click();
    void Timer_bautTimer();

    // The controls it works with, by their designed names.
    VELTRANO_CONTROL(Button, Button12);
    VELTRANO_CONTROL(Edit, Edit61);
    VELTRANO_CONTROL(Timer, Timer_baut);

    // Shown while the scan runs; Esc cancels it.
    BaudScanProgress progress{form_, Timer_baut, static_cast<int>(form_.cbb_Baud.Items().size())};

private:
    bool Scanning() const;
    void ClosePort();
    void ProbeAtSelectedRate();
    void ProbeReplied(const TMybuf& reply);
};

} // namespace veltrano

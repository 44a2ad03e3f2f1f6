#pragma once

#include "shell/Unit1.h"

#include <string>

namespace veltrano {

// The baud-rate scan as progress: one step a rate, shown from the first probe until the lime
// Shape_baut goes silver, whatever ended the scan (found, all rates failed, the port closed,
// a start that could not open the port). Esc cancels it: the scan stops and the port goes back
// to the rate and the open or closed state it had before the scan began.
class BaudScanProgress {
public:
    BaudScanProgress(TForm1& form, Timer& scanTimer, int rates);
    BaudScanProgress(const BaudScanProgress&) = delete;
    BaudScanProgress& operator=(const BaudScanProgress&) = delete;

    // Before the scan touches the port. A scan started again while one runs keeps what the
    // first found, so that Esc still goes back to the port as it was before any scan.
    void Starting();
    // The probe at rate `index` of the list is out, or (at `index` = rates) none answered.
    void Probing(int index);

private:
    void Cancel();

    TForm1& form_;
    Timer& scanTimer_;
    int rates_;

    // The port before the scan.
    struct Before {
        bool open = false;
        std::string rate;
        std::string toggleCaption;
        std::string portState;
    } before_;
};

} // namespace veltrano

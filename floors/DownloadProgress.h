#pragma once

#include "link/ModbusReply.h"
#include "shell/Unit1.h"

#include <array>
#include <optional>
#include <string_view>

namespace veltrano {

// The floor download as progress: three steps (the total, the display floors, the heights),
// each done when the sensor acknowledges it. The chain is followed from the outside, by its
// command codes and the functions of its acknowledgements, so that the progress knows nothing
// of how the chain is built. It shows from the moment the total goes out, and goes at the end
// of the event that ends the chain, however it ends: the last acknowledgement, an
// acknowledgement after which no further step went out, no reply, another request that took
// the outstanding code over, or the port closed. It cannot be cancelled: the sensor would be
// left with part of a table.
class DownloadProgress {
public:
    struct Step {
        FunctionCode acknowledgement;
        std::string_view commandCode;
    };

    DownloadProgress(TForm1& form, std::array<Step, 3> steps);
    DownloadProgress(const DownloadProgress&) = delete;
    DownloadProgress& operator=(const DownloadProgress&) = delete;

private:
    // The step whose request is outstanding, or -1 when the code is none of the chain's.
    int StepOutstanding() const;
    // The function of the reply the dispatcher has just logged and taken.
    std::optional<FunctionCode> NewestReplyFunction() const;
    void JudgeEvent();

    TForm1& form_;
    std::array<Step, 3> steps_;
    // The step acknowledged, until the next step goes out.
    int acknowledged_ = -1;
};

} // namespace veltrano

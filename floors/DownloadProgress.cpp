#include "floors/DownloadProgress.h"

#include <algorithm>

namespace veltrano {

namespace {

constexpr const char* kDownloadNote = "楼层配置下载中，不能中断";

} // namespace

DownloadProgress::DownloadProgress(TForm1& form, std::array<Step, 3> steps)
    : form_(form), steps_(steps) {
    const int count = static_cast<int>(steps_.size());
    WorkProgress& progress = form.Progress();
    // Each step's request marks its code once it is on its way.
    form.Edit_CMD.Changed.Connect([this, &progress, count] {
        const int step = StepOutstanding();
        if (step < 0)
            return;
        acknowledged_ = -1;
        if (step == 0)
            progress.Start(this, count, kDownloadNote);
        else
            progress.Advance(this, step);
    });
    // A reply under the step's code is its acknowledgement only with the step's function: a
    // status reply still on its way when the download began is taken under the code as well.
    form.Dispatcher().Accepted.Connect([this, &progress] {
        const int step = StepOutstanding();
        if (!progress.RunningFor(this) || step < 0 ||
            NewestReplyFunction() != steps_[static_cast<std::size_t>(step)].acknowledgement)
            return;
        acknowledged_ = step;
        progress.Advance(this, step + 1);
    });
    form.Watch().NoReply.Connect([this, &progress] { progress.Finish(this); });
    form.EventHandled.Connect([this] { JudgeEvent(); });
}

void DownloadProgress::JudgeEvent() {
    WorkProgress& progress = form_.Progress();
    if (!progress.RunningFor(this))
        return;
    const int step = StepOutstanding();
    if (step < 0 || step == acknowledged_ || !form_.Comm1().IsOpen())
        progress.Finish(this);
}

int DownloadProgress::StepOutstanding() const {
    const auto found = std::find_if(steps_.begin(), steps_.end(), [this](const Step& step) {
        return step.commandCode == form_.Edit_CMD.Text();
    });
    return found == steps_.end() ? -1 : static_cast<int>(found - steps_.begin());
}

std::optional<FunctionCode> DownloadProgress::NewestReplyFunction() const {
    const FrameLog& log = form_.Memo_MSG.Log();
    if (log.Size() == 0)
        return std::nullopt;
    const std::size_t newest = log.Size() - 1;
    if (log.Direction(newest) != Traffic::Received || log.FrameSize(newest) < 2)
        return std::nullopt;
    return static_cast<FunctionCode>(log.Bytes(newest, 1, 1).front());
}

} // namespace veltrano

#include "device/BaudScanProgress.h"

#include "shell/PortTexts.h"

namespace veltrano {

namespace {

constexpr const char* kScanNote = "按Esc取消波特率查询";
constexpr const char* kScanCancelledText = "波特率查询已取消";

} // namespace

BaudScanProgress::BaudScanProgress(TForm1& form, Timer& scanTimer, int rates)
    : form_(form), scanTimer_(scanTimer), rates_(rates) {
    // Silver is the end of every scan, however it came.
    form.Shape_baut.Changed.Connect([this] {
        if (form_.Shape_baut.Brush() != kLime)
            form_.Progress().Finish(this);
    });
}

void BaudScanProgress::Starting() {
    if (form_.Progress().RunningFor(this))
        return;
    TComm& comm = form_.Comm1();
    // An open port runs at the rate it was opened at, whatever the list shows since.
    before_ = {.open = comm.IsOpen(),
               .rate = comm.IsOpen() ? std::to_string(comm.BaudRate()) : form_.cbb_Baud.Text(),
               .toggleCaption = form_.btn_Com.Caption(),
               .portState = form_.StatusBar1.Panel(1)};
}

void BaudScanProgress::Probing(int index) {
    if (index == 0)
        form_.Progress().Start(this, rates_, kScanNote, [this] { Cancel(); });
    else
        form_.Progress().Advance(this, index);
}

// The port is closed and, if it was open, opened again through the port toggle as the user
// would, at the rate it had: a port that went away meanwhile is reported as the toggle reports
// it.
void BaudScanProgress::Cancel() {
    scanTimer_.SetEnabled(false);
    form_.Shape_baut.SetBrush(kSilver);
    form_.Comm1().Close();
    form_.shp_Com.SetBrush(kSilver);
    form_.cbb_Baud.SetText(before_.rate);
    form_.StatusBar1.SetPanel(0, kScanCancelledText);
    if (before_.open) {
        form_.btn_Com.SetCaption(kOpenPortCaption);
        form_.btn_Com.Click();
    } else {
        form_.btn_Com.SetCaption(before_.toggleCaption);
        form_.StatusBar1.SetPanel(1, before_.portState);
    }
}

} // namespace veltrano

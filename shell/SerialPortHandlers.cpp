// The port list and the open/close toggle of the "打开串口" group.
#include "link/Conversions.h"
#include "link/PortNames.h"
#include "shell/PortTexts.h"
#include "shell/Unit1.h"

#include <string>

namespace veltrano {

namespace {

// An unreadable system list keeps the old items, but the selection still goes back to the
// first entry: every visit of the list starts at the top.
void FillPortList(ComboBox& list, PortEnumerator& ports) {
    if (auto names = ports.ListPorts()) {
        SortPortNames(*names);
        list.SetItems(std::move(*names));
    }
    list.SetItemIndex(0);
}

std::string OpenedStatusText(const std::string& port, const std::string& baud) {
    return std::string(kPortNameLabel) + port + kPortOpenedState + kBaudRateLabel + baud;
}

} // namespace

std::string PortLostText(const std::string& port) {
    return std::string(kPortLostText) + "（" + port + "）";
}

namespace {

std::string ClosedStatusText(const std::string& port) {
    return std::string(kPortNameLabel) + port + kPortClosedState;
}

// Shared by the toggle and a port that went away: the user sees the same closed state, and
// no reply is waited for any more.
void ShowClosed(TForm1& form) {
    form.Watch().Stop();
    form.shp_Com.SetBrush(kSilver);
    // Silver also ends a running baud-rate probe.
    form.Shape_baut.SetBrush(kSilver);
    form.btn_Com.SetCaption(kOpenPortCaption);
    form.StatusBar1.SetPanel(1, ClosedStatusText(form.cbb_Com.Text()));
}

void OpenPort(TForm1& form) {
    // Whatever fails here (a baud text that is no number, a missing or busy port) is reported
    // the same way, and the window keeps showing the closed state. A name or rate already
    // handed to the port stays set.
    try {
        TComm& comm = form.Comm1();
        comm.SetPortName(form.cbb_Com.Text());
        comm.SetBaudRate(StrToInt(form.cbb_Baud.Text()));
        comm.Open();
        form.shp_Com.SetBrush(kGreen);
        form.btn_Com.SetCaption(kClosePortCaption);
        form.StatusBar1.SetPanel(1, OpenedStatusText(form.cbb_Com.Text(), form.cbb_Baud.Text()));
    } catch (...) {
        form.Messages().ShowMessage(kNoUsablePortMessage, kHintCaption, MessageIcon::None);
    }
}

void ClosePort(TForm1& form) {
    form.Comm1().Close();
    ShowClosed(form);
}

} // namespace

void TForm1::FormCreate() {
    FillPortList(cbb_Com, ports_);
}

void TForm1::cbb_ComEnter() {
    FillPortList(cbb_Com, ports_);
}

void TForm1::cbb_ComClick() {}

// The caption alone tells open from close: the baud-rate scan may leave the port open under
// the "打开串口" caption, and a click then tries to open it again and reports the failure.
void TForm1::btn_ComClick() {
    if (btn_Com.Caption() == kOpenPortCaption)
        OpenPort(*this);
    else
        ClosePort(*this);
}

// No box: the loss is no answer to anything the user did just now, and polling would have
// stopped without a sign. The values shown stay, but not as if current.
void TForm1::PortLost() {
    ShowClosed(*this);
    StatusBar1.SetPanel(0, PortLostText(cbb_Com.Text()));
    PortGone.Emit();
}

} // namespace veltrano

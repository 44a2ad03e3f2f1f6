#include "device/BaudScan.h"

#include "link/Conversions.h"
#include "link/Unit_CRC.h"
#include "shell/PortTexts.h"
#include "shell/Unit1.h"

#include <chrono>
#include <thread>

namespace veltrano {

namespace {

constexpr int kScanIntervalMs = 1000;
constexpr const char* kScanFailedText = "查询波特率失败，请查看硬件连接！";

// Some adapters lose the first bytes written right after the port opens.
constexpr std::chrono::milliseconds kSettleTime{10};

// The indicator's colour is the scan state: lime while it runs.
bool Scanning(const TForm1& form) {
    return form.Shape_baut.Brush() == kLime;
}

void ClosePort(TForm1& form) {
    form.Comm1().Close();
    form.shp_Com.SetBrush(kSilver);
}

// Opens the port at the rate selected in cbb_Baud and sends the probe there. An open that
// fails throws, before anything is sent.
void ProbeAtSelectedRate(TForm1& form) {
    TComm& comm = form.Comm1();
    comm.SetBaudRate(StrToInt(form.cbb_Baud.Text()));
    comm.SetPortName(form.cbb_Com.Text());
    comm.Open();
    form.shp_Com.SetBrush(kGreen);
    auto& probe = form.State().ProbeBuffer;
    probe = ParseHexText(form.Edit61.Text());
    std::this_thread::sleep_for(kSettleTime);
    comm.Write(probe);
}

// 00 03 02 00 xx while the scan runs: found when xx is the code of the rate being tried.
void ProbeReplied(TForm1& form, const TMybuf& reply) {
    if (reply[4] != form.State().BaudIndex)
        return;
    form.StatusBar1.SetPanel(1, "波特率 = (" + form.cbb_Baud.Text() + ")，查询成功！");
    form.Shape_baut.SetBrush(kSilver);
    form.btn_Com.SetCaption(kClosePortCaption);
}

} // namespace

// Starts at 1200 bit/s, the first rate of the list. A port that cannot be opened ends the scan
// at once with the error box, and the lamp goes back to silver: a lime lamp with no scan
// running would make every address-query reply count as a probe reply.
void TForm1::Button12Click() {
    Timer_baut.SetInterval(kScanIntervalMs);
    Shape_baut.SetBrush(kLime);
    state_.BaudIndex = 0;
    cbb_Baud.SetItemIndex(0);
    ClosePort(*this);
    try {
        ProbeAtSelectedRate(*this);
    } catch (...) {
        Shape_baut.SetBrush(kSilver);
        throw;
    }
    Timer_baut.SetEnabled(true);
}

// One rate a second. After the last the scan gives up with the port closed, and the toggle
// says so: it reads "打开串口" again.
void TForm1::Timer_bautTimer() {
    if (!Scanning(*this))
        return;
    ++state_.BaudIndex;
    if (state_.BaudIndex >= static_cast<int>(cbb_Baud.Items().size())) {
        ClosePort(*this);
        StatusBar1.SetPanel(1, kScanFailedText);
        Timer_baut.SetEnabled(false);
        Shape_baut.SetBrush(kSilver);
        btn_Com.SetCaption(kOpenPortCaption);
        return;
    }
    ClosePort(*this);
    cbb_Baud.SetItemIndex(state_.BaudIndex);
    ProbeAtSelectedRate(*this);
}

void RegisterBaudScanHooks(TForm1& form, ResponseDispatcher& dispatcher) {
    dispatcher.SetProbeReplyHook([&form](const TMybuf& reply) { ProbeReplied(form, reply); });
}

} // namespace veltrano

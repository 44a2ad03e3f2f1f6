#include "device/BaudScan.h"

#include "link/Conversions.h"
#include "link/Unit_CRC.h"
#include "shell/PortTexts.h"

#include <chrono>
#include <thread>

namespace veltrano {

namespace {

constexpr int kScanIntervalMs = 1000;
constexpr const char* kScanFailedText = "查询波特率失败，请查看硬件连接！";

// Some adapters lose the first bytes written right after the port opens.
constexpr std::chrono::milliseconds kSettleTime{10};

} // namespace

BaudScan::BaudScan(TForm1& form) : Feature(form) {
    Button12.SetOnClick([this] { Button12Click(); });
    Timer_baut.SetOnTimer([this] { Timer_bautTimer(); });
    form.Dispatcher().SetProbeReplyHook([this](const TMybuf& reply) { ProbeReplied(reply); });
}

bool BaudScan::Scanning() const {
    return form_.Shape_baut.Brush() == kLime;
}

// Whatever was on the line at the old rate can no longer be answered.
void BaudScan::ClosePort() {
    form_.Comm1().Close();
    form_.Watch().Stop();
    form_.shp_Com.SetBrush(kSilver);
}

// Opens the port at the rate selected in cbb_Baud and sends the probe there. An open that
// fails throws, before anything is sent.
void BaudScan::ProbeAtSelectedRate() {
    TComm& comm = form_.Comm1();
    comm.SetBaudRate(StrToInt(form_.cbb_Baud.Text()));
    comm.SetPortName(form_.cbb_Com.Text());
    comm.Open();
    form_.shp_Com.SetBrush(kGreen);
    auto& probe = form_.State().ProbeBuffer;
    probe = ParseHexText(Edit61.Text());
    std::this_thread::sleep_for(kSettleTime);
    comm.Write(probe);
}

// 00 03 02 00 xx while the scan runs: found when xx is the code of the rate being tried.
void BaudScan::ProbeReplied(const TMybuf& reply) {
    if (reply[4] != form_.State().BaudIndex)
        return;
    form_.StatusBar1.SetPanel(1, "波特率 = (" + form_.cbb_Baud.Text() + ")，查询成功！");
    form_.Shape_baut.SetBrush(kSilver);
    form_.btn_Com.SetCaption(kClosePortCaption);
}

// Starts at 1200 bit/s, the first rate of the list. A port that cannot be opened ends the scan
// at once with the error box, and the lamp goes back to silver: a lime lamp with no scan
// running would make every address-query reply count as a probe reply.
void BaudScan::Button12Click() {
    progress.Starting();
    Timer_baut.SetInterval(kScanIntervalMs);
    form_.Shape_baut.SetBrush(kLime);
    form_.State().BaudIndex = 0;
    form_.cbb_Baud.SetItemIndex(0);
    ClosePort();
    try {
        ProbeAtSelectedRate();
    } catch (...) {
        form_.Shape_baut.SetBrush(kSilver);
        throw;
    }
    Timer_baut.SetEnabled(true);
    progress.Probing(0);
}

// One rate a second. After the last the scan gives up with the port closed, and the toggle
// says so: it reads "打开串口" again.
void BaudScan::Timer_bautTimer() {
    if (!Scanning())
        return;
    auto& index = form_.State().BaudIndex;
    ++index;
    progress.Probing(index);
    if (index >= static_cast<int>(form_.cbb_Baud.Items().size())) {
        ClosePort();
        form_.StatusBar1.SetPanel(1, kScanFailedText);
        Timer_baut.SetEnabled(false);
        form_.Shape_baut.SetBrush(kSilver);
        form_.btn_Com.SetCaption(kOpenPortCaption);
        return;
    }
    ClosePort();
    form_.cbb_Baud.SetItemIndex(index);
    ProbeAtSelectedRate();
}

} // namespace veltrano

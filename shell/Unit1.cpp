/*
 * Ties the serial port, the log memo and the reply dispatcher together. Received bytes travel from
 * comm_ through RunEvent and Comm1ReceiveData into the dispatcher, whose logReceived callback
 * leads back to MSG_RC_LST. The two port callbacks wrap themselves in RunEvent, while the control
 * handlers are bound bare.
 */
#include "shell/Unit1.h"

#include "shell/LogFile.h"

#include <exception>

namespace veltrano {

// dispatcher_ is declared last in the class, so state_, watch_ and the controls named here already
// exist when it is built. Members initialise in declaration order, whatever this list says.
TForm1::TForm1(TComm& comm, Dialogs& dialogs, PortEnumerator& ports)
    : comm_(comm), dialogs_(dialogs), ports_(ports), controls_(MainFormDesign()),
      dispatcher_(ReplyWindow{.status = StatusBar1,
                              .commandCode = Edit_CMD,
                              .address = Edit3,
                              .receivedCounter = Edit76,
                              .receiveCount = state_.ReceiveCount,
                              .scanLamp = Shape_baut,
                              .watch = watch_,
                              .logReceived = [this](const TMybuf& reply) { MSG_RC_LST(reply); }}) {
    dispatcher_.Accepted.Connect([this] { watch_.ReplyAccepted(); });
    BindEvents();
}

void TForm1::RunEvent(const std::function<void()>& event) {
    try {
        event();
    } catch (const std::exception& error) {
        dialogs_.ShowError(error.what());
    }
    // Runs after a failed event too, and before EventHandled, so that listeners judge the window
    // with the waiting requests already dealt with.
    SendWaitingRequests();
    EventHandled.Emit();
}

void TForm1::StopPolling() {
    // Calling an empty std::function would throw, so without a hook this does nothing.
    if (stopPolling_)
        stopPolling_();
}

// The window's own events. Each feature binds the events of its controls itself.
void TForm1::BindEvents() {
    cbb_Com.SetOnEnter([this] { cbb_ComEnter(); });
    cbb_Com.SetOnClick([this] { cbb_ComClick(); });
    btn_Com.SetOnClick([this] { btn_ComClick(); });
    Memo_MSG.SetOnDblClick([this] { Memo_MSGDblClick(); });
    Memo_MSG.AddContextCommand("保存日志…", [this] { SaveTrafficLog(Memo_MSG.Log(), dialogs_); });

    comm_.SetOnDataReceived([this](std::span<const std::uint8_t> chunk) {
        RunEvent([this, chunk] { Comm1ReceiveData(chunk); });
    });
    comm_.SetOnPortLost([this] { RunEvent([this] { PortLost(); }); });
}

void TForm1::Comm1ReceiveData(std::span<const std::uint8_t> buffer) {
    dispatcher_.Dispatch(buffer);
}

void TForm1::MSG_LST(std::span<const std::uint8_t> bytes) {
    Memo_MSG.Append(Traffic::Sent, bytes);
}

void TForm1::MSG_SD_LST(const TMybuf& buffer) {
    Memo_MSG.Append(Traffic::Sent, buffer);
}

void TForm1::MSG_RC_LST(const TMybuf& buffer) {
    Memo_MSG.Append(Traffic::Received, buffer);
}

// Clearing the log leaves the counters alone.
void TForm1::Memo_MSGDblClick() {
    Memo_MSG.Clear();
}

} // namespace veltrano

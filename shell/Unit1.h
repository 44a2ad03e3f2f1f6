#pragma once

#include "link/Bytes.h"
#include "link/Com_Unit.h"
#include "link/PortEnumerator.h"
#include "shell/ControlSet.h"
#include "shell/Dialogs.h"
#include "shell/FormDesign.h"
#include "shell/ProgramState.h"
#include "shell/Re_Unit.h"
#include "shell/ReplyWatch.h"
#include "shell/RequestRecipe.h"
#include "shell/Signal.h"
#include "shell/WorkProgress.h"

#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace veltrano {

// The main window: owns every control by its name, the program-wide state, the request
// recipe, the reply dispatcher and the traffic log, and handles the port group and the log.
// The features (device/, floors/) bind their own handlers to its controls and their decoders
// to its dispatcher; the window names none of them.
class TForm1 {
public:
    TForm1(TComm& comm, Dialogs& dialogs, PortEnumerator& ports);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Runs one event from the outside world (a user click, a timer tick, received data).
    // An error that escapes it is shown in the default error box; what was done stays done.
    // Afterwards, if the event has freed the line, the requests waiting for it go out.
    void RunEvent(const std::function<void()>& event);
    // After every event RunEvent ran, however it ended: what depends on where a whole event
    // left the window (a chain of requests that did or did not go on) is judged here.
    Signal<> EventHandled;

    const ControlSet& Controls() const { return controls_; }
    // A control of the design by its name; a name the design lacks is a programming error.
    template <typename T> T& Get(std::string_view name) const { return controls_.Get<T>(name); }

    ProgramState& State() { return state_; }
    const ProgramState& State() const { return state_; }
    TComm& Comm1() { return comm_; }
    Dialogs& Messages() { return dialogs_; }
    ResponseDispatcher& Dispatcher() { return dispatcher_; }
    // Keeps one transaction at a time on the line and says in status panel 0 when a request
    // went unanswered.
    ReplyWatch& Watch() { return watch_; }
    // Long work in steps, shown while it runs.
    WorkProgress& Progress() { return progress_; }

    // Decimal separator of the user's locale, for the values the decoders show.
    char DecimalSeparator = '.';

    // Every request but the status read stops automatic status polling first, so that the
    // outstanding command code is its own. Polling is the live status feature's: it fills
    // this hook with its "关闭索取" click.
    void SetStopPollingHook(std::function<void()> hook) { stopPolling_ = std::move(hook); }
    void StopPolling();

    // --- published methods shared by several handlers
    void SendString(std::span<const std::uint8_t> bytes);
    void MSG_LST(std::span<const std::uint8_t> bytes);
    void MSG_SD_LST(const TMybuf& buffer);
    void MSG_RC_LST(const TMybuf& buffer);
    // The request recipe (RequestRecipe.h).
    SendOutcome SendRequest(const RecipeRequest& request);
    // Runs `send` now if the line is free, or once the requests before it are done: for the
    // requests that bypass the recipe. `send` must not capture what a click leaves behind.
    void WhenLineFree(std::function<void()> send);
    // Whatever came in after the last transaction ended: logged as received, taken for nothing.
    void DropStrayInput();
    // Every request checks this last before it is sent: with the port closed nothing is
    // counted, marked, logged or sent, and status panel 0 says why instead of a message box,
    // which polling would pile up once a second.
    bool PortOpenOrReport();

    // --- handlers of the port group and the log
    void FormCreate();
    void cbb_ComEnter();
    void cbb_ComClick();
    void btn_ComClick();
    void Memo_MSGDblClick();
    void Comm1ReceiveData(std::span<const std::uint8_t> buffer);
    // Shows the closed state after the port went away by itself, and says so.
    void PortLost();
    // The port went away by itself: what the window shows of the device is no longer current.
    Signal<> PortGone;

private:
    void BindEvents();
    SendOutcome PutOnLine(const RecipeRequest& recipe, bool waited);
    void SendWaitingRequests();

    TComm& comm_;
    Dialogs& dialogs_;
    PortEnumerator& ports_;
    ProgramState state_;
    ControlSet controls_;
    WorkProgress progress_;
    std::function<void()> stopPolling_;
    // Clicks that came while the line was busy, oldest first.
    std::deque<std::function<void()>> waiting_;
    bool sendingWaiting_ = false;

public:
    // The controls the window's own parts work with; features find theirs by name.
#define VELTRANO_OWN_CONTROL(Kind, Name) Kind& Name = controls_.Get<Kind>(#Name)
    // the port group, "打开串口"
    VELTRANO_OWN_CONTROL(ComboBox, cbb_Com);
    VELTRANO_OWN_CONTROL(Shape, shp_Com);
    VELTRANO_OWN_CONTROL(Button, btn_Com);
    VELTRANO_OWN_CONTROL(ComboBox, cbb_Baud);
    VELTRANO_OWN_CONTROL(Shape, Shape_baut);
    // the request recipe and the dispatcher
    VELTRANO_OWN_CONTROL(Edit, Edit3);
    VELTRANO_OWN_CONTROL(Edit, Edit_CMD);
    VELTRANO_OWN_CONTROL(Edit, Edit72);
    VELTRANO_OWN_CONTROL(Edit, Edit73);
    // the traffic log and its counters
    VELTRANO_OWN_CONTROL(Memo, Memo_MSG);
    VELTRANO_OWN_CONTROL(Edit, Edit75);
    VELTRANO_OWN_CONTROL(Edit, Edit76);
    VELTRANO_OWN_CONTROL(StatusBar, StatusBar1);
#undef VELTRANO_OWN_CONTROL

private:
    // Made last: they work on the controls above.
    ReplyWatch watch_{StatusBar1};
    ResponseDispatcher dispatcher_;
};

} // namespace veltrano

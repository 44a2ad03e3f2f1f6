#pragma once

#include "link/Bytes.h"
#include "link/Com_Unit.h"
#include "link/PortEnumerator.h"
#include "shell/ControlSet.h"
#include "shell/Dialogs.h"
#include "shell/FormDesign.h"
#include "shell/ProgramState.h"
#include "shell/Re_Unit.h"
#include "shell/RequestRecipe.h"

#include <functional>
#include <span>
#include <string>

namespace veltrano {

// The main window: owns every control by its name, the program-wide state and the event
// handlers. Handlers of a feature are defined in that feature's folder.
class TForm1 {
public:
    TForm1(TComm& comm, Dialogs& dialogs, PortEnumerator& ports);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Runs one event from the outside world (a user click, a timer tick, received data).
    // An error that escapes it is shown in the default error box; what was done stays done.
    void RunEvent(const std::function<void()>& event);

    const ControlSet& Controls() const { return controls_; }
    ProgramState& State() { return state_; }
    const ProgramState& State() const { return state_; }
    TComm& Comm1() { return comm_; }
    Dialogs& Messages() { return dialogs_; }
    ResponseDispatcher& Dispatcher() { return dispatcher_; }

    // Decimal separator of the user's locale, for the values the decoders show.
    char DecimalSeparator = '.';

    // --- published methods shared by several handlers
    void SendString(std::span<const std::uint8_t> bytes);
    void MSG_LST(std::span<const std::uint8_t> bytes);
    void MSG_SD_LST(const TMybuf& buffer);
    void MSG_RC_LST(const TMybuf& buffer);
    void SendRequest(const RecipeRequest& request);
    void sendlc(int firstIndex, int count);
    void sendheight(int firstIndex, int count);

    // --- event handlers (bound in one table, see Unit1.cpp)
    void FormCreate();
    void cbb_ComEnter();
    void cbb_ComClick();
    void btn_ComClick();
    void Button12Click();
    void Timer_bautTimer();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button1Click();
    void Button3Click();
    void Button7Click();
    void Timer5Timer();
    void Button2Click();
    void Button16Click();
    void Button11Click();
    void Button17Click();
    void Button10Click();
    void Button15Click();
    void Button27Click();
    void Button24Click();
    void Button25Click();
    void Button26Click();
    void Button13Click();
    void Button21Click();
    void Button18Click();
    void AdvStringGrid1ClickCell(int column, int row);
    void Button9Click();
    void Button14Click();
    void Button22Click();
    void Button8Click();
    void Button19Click();
    void Button20Click();
    void Button23Click();
    void Memo_MSGDblClick();
    void Comm1ReceiveData(std::span<const std::uint8_t> buffer);

    // Shows the closed state after the port went away by itself.
    void PortLost();

private:
    void BindEvents();
    // Defined with the features, which register their decoders there.
    void RegisterDecoders();

    TComm& comm_;
    Dialogs& dialogs_;
    PortEnumerator& ports_;
    ProgramState state_;
    ControlSet controls_;
    ResponseDispatcher dispatcher_;

public:
    // Controls the handlers work with, found by name in the design.
#define VELTRANO_CONTROL(Kind, Name) Kind& Name = controls_.Get<Kind>(#Name)
    // "打开串口"
    VELTRANO_CONTROL(ComboBox, cbb_Com);
    VELTRANO_CONTROL(Shape, shp_Com);
    VELTRANO_CONTROL(Button, btn_Com);
    VELTRANO_CONTROL(ComboBox, cbb_Baud);
    VELTRANO_CONTROL(Shape, Shape_baut);
    VELTRANO_CONTROL(Button, Button12);
    // "基本参数配置"
    VELTRANO_CONTROL(Edit, Edit3);
    VELTRANO_CONTROL(Button, Button4);
    VELTRANO_CONTROL(Edit, Edit6);
    VELTRANO_CONTROL(Button, Button5);
    VELTRANO_CONTROL(ComboBox, ComboBox1);
    VELTRANO_CONTROL(Button, Button6);
    // working parameters
    VELTRANO_CONTROL(ComboBox, cbb_moshi);
    VELTRANO_CONTROL(Button, Button2);
    VELTRANO_CONTROL(Button, Button16);
    VELTRANO_CONTROL(ComboBox, ComboBox3);
    VELTRANO_CONTROL(Button, Button11);
    VELTRANO_CONTROL(Button, Button17);
    VELTRANO_CONTROL(Edit, Edit11);
    VELTRANO_CONTROL(Edit, Edit18);
    VELTRANO_CONTROL(Button, Button10);
    VELTRANO_CONTROL(Button, Button15);
    VELTRANO_CONTROL(Edit, Edit19);
    VELTRANO_CONTROL(Button, Button27);
    VELTRANO_CONTROL(CheckBox, CheckBox3);
    VELTRANO_CONTROL(CheckBox, CheckBox4);
    VELTRANO_CONTROL(CheckBox, CheckBox5);
    VELTRANO_CONTROL(Button, Button24);
    VELTRANO_CONTROL(Button, Button25);
    // traffic log and counters
    VELTRANO_CONTROL(Memo, Memo_MSG);
    VELTRANO_CONTROL(Edit, Edit75);
    VELTRANO_CONTROL(Edit, Edit76);
    // "实时状态" and "加速度辅助"
    VELTRANO_CONTROL(Label, Label2);
    VELTRANO_CONTROL(Label, Label34);
    VELTRANO_CONTROL(Label, Label6);
    VELTRANO_CONTROL(Label, Label57);
    VELTRANO_CONTROL(Label, Label55);
    VELTRANO_CONTROL(Label, Label27);
    VELTRANO_CONTROL(Label, Label37);
    VELTRANO_CONTROL(Label, Label39);
    VELTRANO_CONTROL(Label, Label41);
    VELTRANO_CONTROL(Label, Label43);
    VELTRANO_CONTROL(Label, Label45);
    VELTRANO_CONTROL(Label, Label47);
    VELTRANO_CONTROL(Label, Label61);
    VELTRANO_CONTROL(Label, Label62);
    VELTRANO_CONTROL(Shape, Shape2);
    VELTRANO_CONTROL(CheckBox, CheckBox6);
    VELTRANO_CONTROL(CheckBox, CheckBox7);
    VELTRANO_CONTROL(CheckBox, CheckBox8);
    VELTRANO_CONTROL(CheckBox, CheckBox9);
    VELTRANO_CONTROL(Button, Button7);
    VELTRANO_CONTROL(Button, Button1);
    VELTRANO_CONTROL(Button, Button3);
    // version and summary
    VELTRANO_CONTROL(Label, Label58);
    VELTRANO_CONTROL(Button, Button26);
    VELTRANO_CONTROL(Button, Button13);
    // floor table
    VELTRANO_CONTROL(Grid, AdvStringGrid1);
    VELTRANO_CONTROL(Grid, AdvStringGrid2);
    VELTRANO_CONTROL(Edit, Edit63);
    VELTRANO_CONTROL(Edit, Edit64);
    VELTRANO_CONTROL(Edit, Edit65);
    VELTRANO_CONTROL(Button, Button9);
    VELTRANO_CONTROL(Button, Button14);
    VELTRANO_CONTROL(Edit, Edit16);
    VELTRANO_CONTROL(CheckBox, CheckBox2);
    VELTRANO_CONTROL(CheckBox, CheckBox1);
    VELTRANO_CONTROL(Button, Button21);
    VELTRANO_CONTROL(Edit, Edit69);
    VELTRANO_CONTROL(Edit, Edit67);
    VELTRANO_CONTROL(Edit, Edit10);
    VELTRANO_CONTROL(Button, Button18);
    VELTRANO_CONTROL(Button, Button22);
    VELTRANO_CONTROL(Edit, Edit17);
    VELTRANO_CONTROL(Button, Button19);
    VELTRANO_CONTROL(Button, Button20);
    VELTRANO_CONTROL(Button, Button23);
    // hidden working controls
    VELTRANO_CONTROL(Edit, Edit_CMD);
    VELTRANO_CONTROL(Edit, Edit72);
    VELTRANO_CONTROL(Edit, Edit73);
    VELTRANO_CONTROL(Edit, Edit1);
    VELTRANO_CONTROL(Edit, Edit2);
    VELTRANO_CONTROL(Edit, Edit4);
    VELTRANO_CONTROL(Edit, Edit5);
    VELTRANO_CONTROL(Edit, Edit7);
    VELTRANO_CONTROL(Edit, Edit8);
    VELTRANO_CONTROL(Edit, Edit9);
    VELTRANO_CONTROL(Edit, Edit12);
    VELTRANO_CONTROL(Edit, Edit13);
    VELTRANO_CONTROL(Edit, Edit14);
    VELTRANO_CONTROL(Edit, Edit15);
    VELTRANO_CONTROL(Edit, Edit61);
    VELTRANO_CONTROL(Edit, Edit70);
    VELTRANO_CONTROL(Edit, Edit77);
    VELTRANO_CONTROL(Edit, Edit78);
    VELTRANO_CONTROL(Button, Button8);
    // status bar and timers
    VELTRANO_CONTROL(StatusBar, StatusBar1);
    VELTRANO_CONTROL(Timer, Timer5);
    VELTRANO_CONTROL(Timer, Timer_baut);
#undef VELTRANO_CONTROL
};

} // namespace veltrano

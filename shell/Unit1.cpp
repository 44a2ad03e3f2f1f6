#include "shell/Unit1.h"

#include <exception>

namespace veltrano {

TForm1::TForm1(TComm& comm, Dialogs& dialogs, PortEnumerator& ports)
    : comm_(comm), dialogs_(dialogs), ports_(ports), controls_(MainFormDesign()),
      dispatcher_(*this) {
    BindEvents();
    RegisterDecoders();
}

void TForm1::RunEvent(const std::function<void()>& event) {
    try {
        event();
    } catch (const std::exception& error) {
        dialogs_.ShowError(error.what());
    }
}

// Every event of the window and the handler it runs. No other event has a handler.
void TForm1::BindEvents() {
    const auto bind = [this](Button& button, void (TForm1::*handler)()) {
        button.SetOnClick([this, handler] { (this->*handler)(); });
    };

    cbb_Com.SetOnEnter([this] { cbb_ComEnter(); });
    cbb_Com.SetOnClick([this] { cbb_ComClick(); });
    bind(btn_Com, &TForm1::btn_ComClick);
    bind(Button12, &TForm1::Button12Click);
    Timer_baut.SetOnTimer([this] { Timer_bautTimer(); });
    bind(Button4, &TForm1::Button4Click);
    bind(Button5, &TForm1::Button5Click);
    bind(Button6, &TForm1::Button6Click);
    bind(Button1, &TForm1::Button1Click);
    bind(Button3, &TForm1::Button3Click);
    bind(Button7, &TForm1::Button7Click);
    Timer5.SetOnTimer([this] { Timer5Timer(); });
    bind(Button2, &TForm1::Button2Click);
    bind(Button16, &TForm1::Button16Click);
    bind(Button11, &TForm1::Button11Click);
    bind(Button17, &TForm1::Button17Click);
    bind(Button10, &TForm1::Button10Click);
    bind(Button15, &TForm1::Button15Click);
    bind(Button27, &TForm1::Button27Click);
    bind(Button24, &TForm1::Button24Click);
    bind(Button25, &TForm1::Button25Click);
    bind(Button26, &TForm1::Button26Click);
    bind(Button13, &TForm1::Button13Click);
    bind(Button21, &TForm1::Button21Click);
    bind(Button18, &TForm1::Button18Click);
    AdvStringGrid1.SetOnClickCell(
        [this](int column, int row) { AdvStringGrid1ClickCell(column, row); });
    AdvStringGrid2.SetOnClickCell(
        [this](int column, int row) { AdvStringGrid1ClickCell(column, row); });
    bind(Button9, &TForm1::Button9Click);
    bind(Button14, &TForm1::Button14Click);
    bind(Button22, &TForm1::Button22Click);
    bind(Button8, &TForm1::Button8Click);
    bind(Button19, &TForm1::Button19Click);
    bind(Button20, &TForm1::Button20Click);
    bind(Button23, &TForm1::Button23Click);
    Memo_MSG.SetOnDblClick([this] { Memo_MSGDblClick(); });

    comm_.SetOnDataReceived([this](std::span<const std::uint8_t> chunk) {
        RunEvent([this, chunk] { Comm1ReceiveData(chunk); });
    });
    comm_.SetOnPortLost([this] { RunEvent([this] { PortLost(); }); });
}

void TForm1::Comm1ReceiveData(std::span<const std::uint8_t> buffer) {
    dispatcher_.Dispatch(buffer);
}

} // namespace veltrano

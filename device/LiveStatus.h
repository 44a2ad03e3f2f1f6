#pragma once

#include "link/StatusBlock.h"
#include "shell/Feature.h"
#include "shell/Signal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace veltrano {

// The direction and the door as the group shows them.
std::string DirectionText(std::uint8_t code);
std::string DoorText(const StatusReading& reading);

// The live status group: the status block ("15") read once or every second and shown in the
// "实时状态" and "加速度辅助" groups, with the heartbeat lamp. Polling is stopped through the
// window's stop-polling hook, which this feature fills. When the window's reply watch finds a
// request unanswered, the values stay but are marked stale until a status reply is decoded.
class LiveStatus : public Feature {
public:
    explicit LiveStatus(TForm1& form);

    void Button7Click();
    void Button1Click();
    void Button3Click();
    void Timer5Timer();

    // Every status reply decoded and shown, with what it read.
    Signal<const StatusReading&> ReadingShown;

    // The controls it works with, by their designed names.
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
    VELTRANO_CONTROL(ComboBox, ComboBox3);
    VELTRANO_CONTROL(CheckBox, CheckBox6);
    VELTRANO_CONTROL(CheckBox, CheckBox7);
    VELTRANO_CONTROL(CheckBox, CheckBox8);
    VELTRANO_CONTROL(CheckBox, CheckBox9);
    VELTRANO_CONTROL(Shape, Shape2);
    VELTRANO_CONTROL(Button, Button7);
    VELTRANO_CONTROL(Button, Button1);
    VELTRANO_CONTROL(Button, Button3);
    VELTRANO_CONTROL(Timer, Timer5);

private:
    void DecodeStatus(const StatusReading& reading);
    std::vector<Control*> Values();
    void ShowValuesStale(bool stale);

    // Set while a tick of Timer5 runs its click on Button7.
    bool ticking_ = false;
};

} // namespace veltrano

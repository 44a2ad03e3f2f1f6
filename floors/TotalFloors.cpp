#include "floors/TotalFloors.h"

#include "link/Codec.h"
#include "link/Conversions.h"
#include "shell/Unit1.h"

namespace veltrano {

namespace {

constexpr int kMostFloors = 100;
constexpr const char* kTotalOutOfRangeMessage = "楼层范围超限（允许范围：1-100）";

constexpr std::string_view kTotalFloorsRegister = "00";
constexpr std::string_view kWriteTotal = "18";
constexpr std::string_view kReadTotal = "19";

} // namespace

// Function 06 on register 0: value high byte 00, low byte the total. The total is checked
// before anything is counted; a text that is no number ends the write with the error box.
void WriteTotalFloors(TForm1& form, std::string_view code) {
    int total = 0;
    form.SendRequest(
        {.stopsPolling = false,
         .inputsValid =
             [&form, &total] {
                 total = StrToInt(form.Edit65.Text());
                 if (total >= 1 && total <= kMostFloors)
                     return true;
                 form.Messages().ShowMessage(kTotalOutOfRangeMessage, kHintCaption,
                                             MessageIcon::None);
                 return false;
             },
         .prefix = "0600",
         .registerLow = std::string(kTotalFloorsRegister),
         .writeValues =
             [&form, &total] { form.Edit73.SetText(HexByte(static_cast<std::uint8_t>(total))); },
         .tail = {{.literal = "00"}, {.edit = &form.Edit73}},
         .commandCode = code});
}

void TForm1::Button9Click() {
    Button3.Click();
    WriteTotalFloors(*this, kWriteTotal);
}

void TForm1::Button14Click() {
    SendRequest({.prefix = "0300",
                 .registerLow = std::string(kTotalFloorsRegister),
                 .tail = {{.literal = "0001"}},
                 .commandCode = kReadTotal});
}

void RegisterTotalFloorDecoders(TForm1& form, ResponseDispatcher& dispatcher) {
    dispatcher.RegisterAcknowledgement(FunctionCode::WriteSingle, kWriteTotal, "总层数配置成功");
    // Only the low byte of the register counts.
    dispatcher.Register(FunctionCode::ReadHolding, kReadTotal, [&form](const TMybuf& reply) {
        const HoldingRegisters total(reply, 1);
        form.Edit65.SetText(std::to_string(total.Low(0)));
        form.StatusBar1.SetPanel(0, "读取总层数成功");
    });
}

} // namespace veltrano

#include "floors/TotalFloors.h"

#include "floors/FloorTableRules.h"
#include "link/Codec.h"
#include "link/Conversions.h"
#include "link/SensorRegisters.h"

#include <memory>

namespace veltrano {

namespace {

constexpr const char* kTotalOutOfRangeMessage = "楼层范围超限（允许范围：1-100）";

constexpr std::string_view kWriteTotal = "18";
constexpr std::string_view kReadTotal = "19";

} // namespace

// Function 06 on the total-floors register. The total is checked before anything is counted;
// a text that is no number ends the write with the error box. The total checked at the click
// is the one that goes out, also when the request waits for the line.
SendOutcome WriteTotalFloors(TForm1& form, std::string_view code,
                             std::function<bool(int)> tableFits) {
    auto total = std::make_shared<int>(0);
    return form.SendRequest({.request = WriteSingle(sensor::kTotalFloors, 0),
                             .stopsPolling = false,
                             .inputsValid =
                                 [&form, total, tableFits = std::move(tableFits)] {
                                     *total = StrToInt(form.Get<Edit>("Edit65").Text());
                                     return WithinOrHint(form.Messages(), *total, 1, kMostFloors,
                                                         kTotalOutOfRangeMessage) &&
                                            (!tableFits || tableFits(*total));
                                 },
                             .takeWords =
                                 [&form, total](ModbusRequest& request) {
                                     request.words = {static_cast<std::uint16_t>(*total)};
                                     form.Edit73.SetText(
                                         HexByte(static_cast<std::uint8_t>(*total)));
                                 },
                             .commandCode = code});
}

TotalFloors::TotalFloors(TForm1& form) : Feature(form) {
    Button9.SetOnClick([this] { Button9Click(); });
    Button14.SetOnClick([this] { Button14Click(); });
    form.Dispatcher().RegisterAcknowledgement(FunctionCode::WriteSingle, kWriteTotal,
                                              "总层数配置成功");
    // Only the low byte of the register counts.
    form.Dispatcher().Register(FunctionCode::ReadHolding, kReadTotal, [this](const TMybuf& reply) {
        const HoldingRegisters total(reply, 1);
        Edit65.SetText(std::to_string(total.Low(0)));
        form_.StatusBar1.SetPanel(0, "读取总层数成功");
    });
}

void TotalFloors::Button9Click() {
    form_.StopPolling();
    WriteTotalFloors(form_, kWriteTotal);
}

void TotalFloors::Button14Click() {
    form_.SendRequest({.request = ReadHolding(sensor::kTotalFloors, 1), .commandCode = kReadTotal});
}

} // namespace veltrano

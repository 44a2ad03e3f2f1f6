#include "device/Version.h"

#include "link/Codec.h"
#include "shell/Unit1.h"

namespace veltrano {

namespace {
constexpr std::string_view kVersionCode = "28";
constexpr std::string_view kVersionReadText = "28_读取版本号成功";
} // namespace

// Firmware version: holding register 0x00FF, one word.
void TForm1::Button26Click() {
    SendRequest({.stopsPolling = true,
                 .prefix = "0300",
                 .registerLow = "FF",
                 .tail = {{.literal = "0001"}},
                 .commandCode = kVersionCode});
}

// Configuration summary: registers 0 to 2 in one read. The code is the register text read
// back from Edit72 ("00"), for which no decoder exists: the reply is only logged and counted.
void TForm1::Button13Click() {
    SendRequest({.stopsPolling = true,
                 .prefix = "0300",
                 .registerLow = "00",
                 .tail = {{.literal = "0003"}},
                 .commandCode = {}});
}

void RegisterVersionDecoders(TForm1& form, ResponseDispatcher& dispatcher) {
    dispatcher.Register(FunctionCode::ReadHolding, kVersionCode, [&form](const TMybuf& reply) {
        const HoldingRegisters version(reply, 1);
        form.Label58.SetCaption(HexByte(version.High(0)) + HexByte(version.Low(0)));
        form.StatusBar1.SetPanel(0, std::string(kVersionReadText));
    });
}

} // namespace veltrano

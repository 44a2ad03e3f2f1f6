#include "device/Version.h"

#include "link/Codec.h"
#include "link/SensorRegisters.h"

namespace veltrano {

namespace {
constexpr std::string_view kVersionCode = "28";
constexpr std::string_view kVersionReadText = "28_读取版本号成功";
} // namespace

Version::Version(TForm1& form) : Feature(form) {
    Button26.SetOnClick([this] { Button26Click(); });
    Button13.SetOnClick([this] { Button13Click(); });
    form.Dispatcher().Register(
        FunctionCode::ReadHolding, kVersionCode, [this](const TMybuf& reply) {
            const HoldingRegisters version(reply, 1);
            Label58.SetCaption(HexByte(version.High(0)) + HexByte(version.Low(0)));
            form_.StatusBar1.SetPanel(0, std::string(kVersionReadText));
        });
}

void Version::Button26Click() {
    form_.SendRequest({.request = ReadHolding(sensor::kVersion, 1), .commandCode = kVersionCode});
}

// The first registers in one read. The code is the register text read back from Edit72
// ("00"), for which no decoder exists: the reply is only logged and counted.
void Version::Button13Click() {
    form_.SendRequest({.request = ReadHolding(sensor::kTotalFloors, sensor::kSummaryRegisters)});
}

} // namespace veltrano

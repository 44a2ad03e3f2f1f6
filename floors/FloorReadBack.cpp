#include "floors/FloorReadBack.h"

#include "link/Codec.h"
#include "link/Conversions.h"
#include "link/SensorRegisters.h"

#include <algorithm>

namespace veltrano {

namespace {

constexpr std::string_view kReadCount = "23";
constexpr std::string_view kReadDisplayFloors = "24";
constexpr std::string_view kReadHeights = "25";

constexpr int kDisplayFloorColumn = 1;
constexpr int kHeightColumn = 2;

// The quantity goes into the frame as one byte: a count that does not fit is refused before
// anything is counted. A count that is no number is found only after counting, as for every
// request whose value text fails to convert.
constexpr int kMostRegisters = 255;
constexpr const char* kCountOutOfRangeMessage = "读取层数超限（允许范围：0-255）";

} // namespace

FloorReadBack::FloorReadBack(TForm1& form) : Feature(form) {
    Button19.SetOnClick([this] { Button19Click(); });
    Button20.SetOnClick([this] { Button20Click(); });
    Button23.SetOnClick([this] { Button23Click(); });

    // The count sizes the grid and renumbers its first column; the values of the rows that
    // remain stay until the next value reply.
    form.Dispatcher().Register(FunctionCode::ReadHolding, kReadCount, [this](const TMybuf& reply) {
        const HoldingRegisters count(reply, 1);
        Edit17.SetText(std::to_string(count.Low(0)));
        auto& floors = form_.State().DeviceFloorCount;
        floors = StrToInt(Edit17.Text());
        AdvStringGrid2.SetRowCount(floors + 1);
        for (int floor = 0; floor < floors; ++floor)
            AdvStringGrid2.SetCell(0, floor + 1, std::to_string(floor));
        form_.StatusBar1.SetPanel(0, "23_读取设备总层数成功");
    });
    RegisterValueDecoder(kReadDisplayFloors, kDisplayFloorColumn, "24_读取显示层序列成功");
    RegisterValueDecoder(kReadHeights, kHeightColumn, "25_读取楼层高度成功");
}

// As many values as the last count reply said, whatever quantity was asked for.
void FloorReadBack::RegisterValueDecoder(std::string_view code, int column,
                                         std::string_view successText) {
    form_.Dispatcher().Register(
        FunctionCode::ReadHolding, code, [this, column, successText](const TMybuf& reply) {
            const auto count =
                static_cast<std::size_t>(std::max(form_.State().DeviceFloorCount, 0));
            const HoldingRegisters values(reply, count);
            for (std::size_t i = 0; i < count; ++i)
                AdvStringGrid2.SetCell(column, static_cast<int>(i) + 1,
                                       std::to_string(values.Signed(i)));
            form_.StatusBar1.SetPanel(0, std::string(successText));
        });
}

// Function 03 from the first display floor or height, as many as Edit17 says.
void FloorReadBack::ReadFloorValues(std::uint16_t firstRegister, std::string_view code) {
    form_.SendRequest({.request = ReadHolding(firstRegister, 0),
                       .inputsValid =
                           [this] {
                               const auto count = TryStrToInt(Edit17.Text());
                               return !count ||
                                      WithinOrHint(form_.Messages(), *count, 0, kMostRegisters,
                                                   kCountOutOfRangeMessage);
                           },
                       .takeWords =
                           [this](ModbusRequest& request) {
                               const int count = StrToInt(Edit17.Text());
                               request.words = {static_cast<std::uint16_t>(count)};
                               form_.Edit73.SetText(HexByte(static_cast<std::uint8_t>(count)));
                           },
                       .commandCode = code});
}

void FloorReadBack::Button19Click() {
    form_.SendRequest({.request = ReadHolding(sensor::kTotalFloors, 1), .commandCode = kReadCount});
}

void FloorReadBack::Button20Click() {
    ReadFloorValues(sensor::kDisplayFloors, kReadDisplayFloors);
}

void FloorReadBack::Button23Click() {
    ReadFloorValues(sensor::kFloorHeights, kReadHeights);
}

} // namespace veltrano

#include "floors/FloorReadBack.h"

#include "floors/FloorRegisters.h"

#include "link/Codec.h"
#include "link/Conversions.h"
#include "shell/Unit1.h"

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

// Function 03 from register 0x20 (display floors) or 0x90 (heights), as many as Edit17 says.
void ReadFloorValues(TForm1& form, std::string_view reg, std::string_view code) {
    form.SendRequest({.inputsValid =
                          [&form] {
                              const auto count = TryStrToInt(form.Edit17.Text());
                              if (!count || (*count >= 0 && *count <= kMostRegisters))
                                  return true;
                              form.Messages().ShowMessage(kCountOutOfRangeMessage, kHintCaption,
                                                          MessageIcon::None);
                              return false;
                          },
                      .prefix = "0300",
                      .registerLow = std::string(reg),
                      .writeValues =
                          [&form] {
                              const int count = StrToInt(form.Edit17.Text());
                              form.Edit73.SetText(HexByte(static_cast<std::uint8_t>(count)));
                          },
                      .tail = {{.literal = "00"}, {.edit = &form.Edit73}},
                      .commandCode = code});
}

// As many values as the last count reply said, whatever quantity was asked for.
void RegisterValueDecoder(TForm1& form, ResponseDispatcher& dispatcher, std::string_view code,
                          int column, std::string_view successText) {
    dispatcher.Register(
        FunctionCode::ReadHolding, code, [&form, column, successText](const TMybuf& reply) {
            const auto count = static_cast<std::size_t>(std::max(form.State().DeviceFloorCount, 0));
            const HoldingRegisters values(reply, count);
            for (std::size_t i = 0; i < count; ++i)
                form.AdvStringGrid2.SetCell(column, static_cast<int>(i) + 1,
                                            std::to_string(values.Signed(i)));
            form.StatusBar1.SetPanel(0, std::string(successText));
        });
}

} // namespace

void TForm1::Button19Click() {
    SendRequest({.prefix = "0300",
                 .registerLow = "00",
                 .tail = {{.literal = "0001"}},
                 .commandCode = kReadCount});
}

void TForm1::Button20Click() {
    ReadFloorValues(*this, HexByte(kDisplayFloorsRegister), kReadDisplayFloors);
}

void TForm1::Button23Click() {
    ReadFloorValues(*this, HexByte(kHeightsRegister), kReadHeights);
}

void RegisterFloorReadBackDecoders(TForm1& form, ResponseDispatcher& dispatcher) {
    // The count sizes the grid and renumbers its first column; the values of the rows that
    // remain stay until the next value reply.
    dispatcher.Register(FunctionCode::ReadHolding, kReadCount, [&form](const TMybuf& reply) {
        const HoldingRegisters count(reply, 1);
        form.Edit17.SetText(std::to_string(count.Low(0)));
        form.State().DeviceFloorCount = StrToInt(form.Edit17.Text());
        form.AdvStringGrid2.SetRowCount(form.State().DeviceFloorCount + 1);
        for (int floor = 0; floor < form.State().DeviceFloorCount; ++floor)
            form.AdvStringGrid2.SetCell(0, floor + 1, std::to_string(floor));
        form.StatusBar1.SetPanel(0, "23_读取设备总层数成功");
    });
    RegisterValueDecoder(form, dispatcher, kReadDisplayFloors, kDisplayFloorColumn,
                         "24_读取显示层序列成功");
    RegisterValueDecoder(form, dispatcher, kReadHeights, kHeightColumn, "25_读取楼层高度成功");
}

} // namespace veltrano

#include "device/WorkingParameters.h"

#include "link/Codec.h"
#include "link/Conversions.h"
#include "link/SensorRegisters.h"

#include <memory>

namespace veltrano {

namespace {

constexpr const char* kSelectModeMessage = "请选择检测模式";

constexpr std::string_view kWriteDetectionMode = "11";
constexpr std::string_view kReadDetectionMode = "12";
constexpr std::string_view kWriteDisplayMode = "13";
constexpr std::string_view kReadDisplayMode = "14";
constexpr std::string_view kWriteEnables = "26";
constexpr std::string_view kReadEnables = "27";
constexpr std::string_view kWriteThresholds = "29";
constexpr std::string_view kReadThresholds = "30";

// A threshold goes out as the low 16 bits of its integer, so negative values are sent in
// two's complement and read back signed.
std::uint16_t ThresholdWord(const Edit& edit) {
    return static_cast<std::uint16_t>(StrToInt(edit.Text()));
}

std::uint16_t EnableWord(const CheckBox& box) {
    return box.Checked() ? 1 : 0;
}

} // namespace

WorkingParameters::WorkingParameters(TForm1& form) : Feature(form) {
    Button2.SetOnClick([this] { Button2Click(); });
    Button16.SetOnClick([this] { Button16Click(); });
    Button11.SetOnClick([this] { Button11Click(); });
    Button17.SetOnClick([this] { Button17Click(); });
    Button10.SetOnClick([this] { Button10Click(); });
    Button15.SetOnClick([this] { Button15Click(); });
    Button27.SetOnClick([this] { Button27Click(); });
    Button24.SetOnClick([this] { Button24Click(); });
    Button25.SetOnClick([this] { Button25Click(); });
    RegisterDecoders();
}

// Function 06: the selector's item index, which must name one of the two modes.
void WorkingParameters::WriteMode(const ComboBox& selector, std::uint16_t reg,
                                  std::string_view code, std::function<void()> onSent) {
    const int mode = selector.ItemIndex();
    form_.SendRequest({.request = WriteSingle(reg, static_cast<std::uint16_t>(mode)),
                       .inputsValid =
                           [this, mode] {
                               return WithinOrHint(form_.Messages(), mode, 0, 1,
                                                   kSelectModeMessage);
                           },
                       .takeWords =
                           [this, mode](ModbusRequest&) {
                               form_.Edit73.SetText(HexByte(static_cast<std::uint8_t>(mode)));
                           },
                       .commandCode = code,
                       .onSent = std::move(onSent)});
}

void WorkingParameters::Button2Click() {
    WriteMode(cbb_moshi, sensor::kDetectionMode, kWriteDetectionMode);
}

void WorkingParameters::Button16Click() {
    form_.SendRequest(
        {.request = ReadHolding(sensor::kDetectionMode, 1), .commandCode = kReadDetectionMode});
}

// A display mode the user chose is held against the status decode until it has gone out here
// or the device's own has been asked for by "读取": a write that was refused (port closed,
// address invalid, nothing chosen) leaves the choice held.
void WorkingParameters::Button11Click() {
    WriteMode(ComboBox3, sensor::kDisplayMode, kWriteDisplayMode,
              [this] { ComboBox3.SetModified(false); });
}

void WorkingParameters::Button17Click() {
    form_.SendRequest({.request = ReadHolding(sensor::kDisplayMode, 1),
                       .commandCode = kReadDisplayMode,
                       .onSent = [this] { ComboBox3.SetModified(false); }});
}

// Both thresholds are converted before anything is counted: a text that is not an integer
// ends the write with the error box and Edit_CMD as it was. What was converted at the click is
// what goes out, also when the request waits for the line.
void WorkingParameters::Button10Click() {
    auto thresholds = std::make_shared<std::vector<std::uint16_t>>();
    form_.SendRequest({.request = WriteMultiple(sensor::kStuckMaximum, {}),
                       .inputsValid =
                           [this, thresholds] {
                               form_.Edit72.SetText(
                                   HexByte(static_cast<std::uint8_t>(sensor::kStuckMaximum)));
                               *thresholds = {ThresholdWord(Edit11), ThresholdWord(Edit18)};
                               return true;
                           },
                       .takeWords =
                           [this, thresholds](ModbusRequest& request) {
                               request.words = *thresholds;
                               form_.Edit73.SetText(WordsText(*thresholds));
                           },
                       .commandCode = kWriteThresholds});
}

void WorkingParameters::Button15Click() {
    form_.SendRequest(
        {.request = ReadHolding(sensor::kStuckMaximum, 2), .commandCode = kReadThresholds});
}

// The word the threshold write would send first, shown without sending anything.
void WorkingParameters::Button27Click() {
    Edit19.SetText(WordsText({ThresholdWord(Edit11)}));
}

void WorkingParameters::Button24Click() {
    form_.SendRequest({.request = WriteMultiple(sensor::kDoorEnable, {}),
                       .takeWords =
                           [this](ModbusRequest& request) {
                               request.words = {EnableWord(CheckBox3), EnableWord(CheckBox4),
                                                EnableWord(CheckBox5)};
                               form_.Edit73.SetText(WordsText(request.words));
                           },
                       .commandCode = kWriteEnables});
}

void WorkingParameters::Button25Click() {
    form_.SendRequest({.request = ReadHolding(sensor::kDoorEnable, sensor::kDetectionEnables),
                       .commandCode = kReadEnables});
}

void WorkingParameters::RegisterModeRead(std::string_view code, ComboBox& selector,
                                         std::string_view successText) {
    form_.Dispatcher().Register(FunctionCode::ReadHolding, code,
                                [this, &selector, successText](const TMybuf& reply) {
                                    const HoldingRegisters mode(reply, 1);
                                    // A value that names no mode leaves nothing selected.
                                    selector.SetItemIndex(mode.Low(0));
                                    form_.StatusBar1.SetPanel(0, std::string(successText));
                                });
}

void WorkingParameters::RegisterDecoders() {
    auto& dispatcher = form_.Dispatcher();
    dispatcher.RegisterAcknowledgement(FunctionCode::WriteSingle, kWriteDetectionMode,
                                       "检测模式配置成功");
    dispatcher.RegisterAcknowledgement(FunctionCode::WriteSingle, kWriteDisplayMode,
                                       "楼层显示模式配置成功");
    dispatcher.RegisterAcknowledgement(FunctionCode::WriteMultiple, kWriteThresholds,
                                       " 29_设置卡层异常判定值完成！");
    dispatcher.RegisterAcknowledgement(FunctionCode::WriteMultiple, kWriteEnables,
                                       " 26_设置开关门、卡层、极限使能配置完成！");

    RegisterModeRead(kReadDetectionMode, cbb_moshi, "读取检测模式成功");
    RegisterModeRead(kReadDisplayMode, ComboBox3, "读取楼层显示模式成功");

    dispatcher.Register(FunctionCode::ReadHolding, kReadThresholds, [this](const TMybuf& reply) {
        const HoldingRegisters thresholds(reply, 2);
        Edit11.SetText(std::to_string(thresholds.Signed(0)));
        Edit18.SetText(std::to_string(thresholds.Signed(1)));
        form_.StatusBar1.SetPanel(0, "30_读取卡层异常判定值成功");
    });

    // Only the low byte of each register counts, and only 1 checks a box.
    dispatcher.Register(FunctionCode::ReadHolding, kReadEnables, [this](const TMybuf& reply) {
        const HoldingRegisters enables(reply, sensor::kDetectionEnables);
        CheckBox3.SetChecked(enables.Low(0) == 1);
        CheckBox4.SetChecked(enables.Low(1) == 1);
        CheckBox5.SetChecked(enables.Low(2) == 1);
        form_.StatusBar1.SetPanel(0, "读取开关门、卡层、极限使能成功");
    });
}

} // namespace veltrano

#include "device/WorkingParameters.h"

#include "link/Codec.h"
#include "link/Conversions.h"
#include "shell/Unit1.h"

namespace veltrano {

namespace {

constexpr const char* kSelectModeMessage = "请选择检测模式";

// Holding registers, by the low byte the recipe writes into Edit72.
constexpr std::string_view kDetectionModeRegister = "02";
constexpr std::string_view kDisplayModeRegister = "07";
constexpr std::string_view kThresholdsRegister = "0A"; // 10 largest, 11 smallest
constexpr std::string_view kEnablesRegister = "03";    // 0x0303 door, stuck floor, limit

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
std::string ThresholdWord(const Edit& edit) {
    return HexWord(StrToInt(edit.Text()), 4);
}

std::string EnableWord(const CheckBox& box) {
    return box.Checked() ? "0001" : "0000";
}

// Function 06: "00" and the selector's item index, which must name one of the two modes.
void WriteMode(TForm1& form, const ComboBox& selector, std::string_view reg,
               std::string_view code) {
    const int mode = selector.ItemIndex();
    form.SendRequest(
        {.inputsValid =
             [&form, mode] {
                 if (mode == 0 || mode == 1)
                     return true;
                 form.Messages().ShowMessage(kSelectModeMessage, kHintCaption, MessageIcon::None);
                 return false;
             },
         .prefix = "0600",
         .registerLow = std::string(reg),
         .writeValues = [&form,
                         mode] { form.Edit73.SetText(HexByte(static_cast<std::uint8_t>(mode))); },
         .tail = {{.literal = "00"}, {.edit = &form.Edit73}},
         .commandCode = code});
}

void ReadRegisters(TForm1& form, std::string_view prefix, std::string_view reg,
                   std::string_view quantity, std::string_view code) {
    form.SendRequest({.prefix = prefix,
                      .registerLow = std::string(reg),
                      .tail = {{.literal = quantity}},
                      .commandCode = code});
}

void RegisterModeRead(TForm1& form, ResponseDispatcher& dispatcher, std::string_view code,
                      ComboBox& selector, std::string_view successText) {
    dispatcher.Register(FunctionCode::ReadHolding, code,
                        [&form, &selector, successText](const TMybuf& reply) {
                            const HoldingRegisters mode(reply, 1);
                            // A value that names no mode leaves nothing selected.
                            selector.SetItemIndex(mode.Low(0));
                            form.StatusBar1.SetPanel(0, std::string(successText));
                        });
}

} // namespace

void TForm1::Button2Click() {
    WriteMode(*this, cbb_moshi, kDetectionModeRegister, kWriteDetectionMode);
}

void TForm1::Button16Click() {
    ReadRegisters(*this, "0300", kDetectionModeRegister, "0001", kReadDetectionMode);
}

void TForm1::Button11Click() {
    WriteMode(*this, ComboBox3, kDisplayModeRegister, kWriteDisplayMode);
}

void TForm1::Button17Click() {
    ReadRegisters(*this, "0300", kDisplayModeRegister, "0001", kReadDisplayMode);
}

// Both thresholds are converted before anything is counted: a text that is not an integer
// ends the write with the error box and Edit_CMD as it was.
void TForm1::Button10Click() {
    std::string thresholds;
    SendRequest({.inputsValid =
                     [this, &thresholds] {
                         Edit72.SetText(std::string(kThresholdsRegister));
                         thresholds = ThresholdWord(Edit11) + ThresholdWord(Edit18);
                         return true;
                     },
                 .prefix = "1000",
                 .registerLow = std::string(kThresholdsRegister),
                 .writeValues = [this, &thresholds] { Edit73.SetText(thresholds); },
                 .tail = {{.literal = "000204"}, {.edit = &Edit73}},
                 .commandCode = kWriteThresholds});
}

void TForm1::Button15Click() {
    ReadRegisters(*this, "0300", kThresholdsRegister, "0002", kReadThresholds);
}

// The word the threshold write would send first, shown without sending anything.
void TForm1::Button27Click() {
    Edit19.SetText(ThresholdWord(Edit11));
}

void TForm1::Button24Click() {
    SendRequest({.prefix = "1003",
                 .registerLow = std::string(kEnablesRegister),
                 .writeValues =
                     [this] {
                         Edit73.SetText(EnableWord(CheckBox3) + EnableWord(CheckBox4) +
                                        EnableWord(CheckBox5));
                     },
                 .tail = {{.literal = "000306"}, {.edit = &Edit73}},
                 .commandCode = kWriteEnables});
}

void TForm1::Button25Click() {
    ReadRegisters(*this, "0303", kEnablesRegister, "0003", kReadEnables);
}

void RegisterWorkingParameterDecoders(TForm1& form, ResponseDispatcher& dispatcher) {
    dispatcher.RegisterAcknowledgement(FunctionCode::WriteSingle, kWriteDetectionMode,
                                       "检测模式配置成功");
    dispatcher.RegisterAcknowledgement(FunctionCode::WriteSingle, kWriteDisplayMode,
                                       "楼层显示模式配置成功");
    dispatcher.RegisterAcknowledgement(FunctionCode::WriteMultiple, kWriteThresholds,
                                       " 29_设置卡层异常判定值完成！");
    dispatcher.RegisterAcknowledgement(FunctionCode::WriteMultiple, kWriteEnables,
                                       " 26_设置开关门、卡层、极限使能配置完成！");

    RegisterModeRead(form, dispatcher, kReadDetectionMode, form.cbb_moshi, "读取检测模式成功");
    RegisterModeRead(form, dispatcher, kReadDisplayMode, form.ComboBox3, "读取楼层显示模式成功");

    dispatcher.Register(FunctionCode::ReadHolding, kReadThresholds, [&form](const TMybuf& reply) {
        const HoldingRegisters thresholds(reply, 2);
        form.Edit11.SetText(std::to_string(thresholds.Signed(0)));
        form.Edit18.SetText(std::to_string(thresholds.Signed(1)));
        form.StatusBar1.SetPanel(0, "30_读取卡层异常判定值成功");
    });

    // Only the low byte of each register counts, and only 1 checks a box.
    dispatcher.Register(FunctionCode::ReadHolding, kReadEnables, [&form](const TMybuf& reply) {
        const HoldingRegisters enables(reply, 3);
        form.CheckBox3.SetChecked(enables.Low(0) == 1);
        form.CheckBox4.SetChecked(enables.Low(1) == 1);
        form.CheckBox5.SetChecked(enables.Low(2) == 1);
        form.StatusBar1.SetPanel(0, "读取开关门、卡层、极限使能成功");
    });
}

} // namespace veltrano

#include "device/LiveStatus.h"

#include "link/Conversions.h"
#include "link/SensorRegisters.h"
#include "shell/Unit1.h"

#include <array>

namespace veltrano {

namespace {

constexpr std::string_view kStatusCode = "15";
constexpr std::string_view kStatusReadText = "读取当前状态成功";

std::string DirectionText(std::uint8_t code) {
    constexpr std::array<const char*, 3> kDirections = {"停止", "上行", "下行"};
    return code < kDirections.size() ? kDirections[code] : "XX";
}

// The lamp changes colour with every decoded reply; a colour it should never have is reset.
void Heartbeat(Shape& lamp) {
    lamp.SetBrush(lamp.Brush() == kSilver ? kLime : kSilver);
}

} // namespace

LiveStatus::LiveStatus(TForm1& form) : Feature(form) {
    Button7.SetOnClick([this] { Button7Click(); });
    Button1.SetOnClick([this] { Button1Click(); });
    Button3.SetOnClick([this] { Button3Click(); });
    Timer5.SetOnTimer([this] { Timer5Timer(); });
    form.SetStopPollingHook([this] { Button3.Click(); });
    form.Dispatcher().Register(FunctionCode::ReadHolding, kStatusCode, [this](const TMybuf& reply) {
        DecodeStatus(ReadStatusBlock(reply));
    });
}

// In the order of the registers, the flags between the measured values included. The whole
// block is read before anything is shown, so a short reply changes nothing.
void LiveStatus::DecodeStatus(const StatusReading& reading) {
    const auto show = [this](Label& label, std::int16_t value, double scale) {
        label.SetCaption(FormatDecimal(value / scale, form_.DecimalSeparator));
    };
    Label6.SetCaption(DirectionText(reading.direction));
    Label2.SetCaption(std::to_string(reading.CurrentFloor()));
    Label34.SetCaption(std::to_string(reading.physicalFloor));
    ComboBox3.SetItemIndex(reading.displayMode);
    CheckBox6.SetChecked(reading.baseCalibrated);
    CheckBox7.SetChecked(reading.floorsCalibrated);
    show(Label37, reading.pitch, StatusReading::kAngleScale);
    show(Label39, reading.roll, StatusReading::kAngleScale);
    show(Label41, reading.vibration, StatusReading::kVibrationScale);
    show(Label27, reading.speed, StatusReading::kSpeedScale);
    show(Label55, reading.height, StatusReading::kHeightScale);
    CheckBox8.SetChecked(reading.stuck);
    show(Label43, reading.accelerationX, StatusReading::kAccelerationScale);
    show(Label45, reading.accelerationY, StatusReading::kAccelerationScale);
    show(Label47, reading.accelerationZ, StatusReading::kAccelerationScale);
    CheckBox9.SetChecked(reading.limit);
    show(Label61, reading.accelerationMax, StatusReading::kAccelerationScale);
    show(Label62, reading.accelerationMin, StatusReading::kAccelerationScale);
    Label57.SetCaption(reading.DoorOpen() ? "开门" : "关门");
    Heartbeat(Shape2);
    form_.StatusBar1.SetPanel(0, std::string(kStatusReadText));
    ReadingShown.Emit(reading);
}

// One status read. It never stops polling: the polling timer runs exactly this.
void LiveStatus::Button7Click() {
    form_.SendRequest({.request = ReadHolding(sensor::kStatusBlock, sensor::kStatusRegisters),
                       .stopsPolling = false,
                       .commandCode = kStatusCode});
}

// Polling starts one interval later; enabling a running timer does not restart its period.
void LiveStatus::Button1Click() {
    Timer5.SetEnabled(true);
}

// Stops automatic status polling. Every request button except the single status read clicks
// this first, through the window's stop-polling hook.
void LiveStatus::Button3Click() {
    Timer5.SetEnabled(false);
}

void LiveStatus::Timer5Timer() {
    Button7.Click();
}

} // namespace veltrano

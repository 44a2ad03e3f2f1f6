#include "device/LiveStatus.h"

#include "link/Conversions.h"
#include "link/SensorRegisters.h"
#include "shell/ScopedFlag.h"
#include "shell/Unit1.h"

#include <array>
#include <vector>

namespace veltrano {

namespace {

constexpr std::string_view kStatusCode = "15";
constexpr std::string_view kStatusReadText = "读取当前状态成功";

// The lamp changes colour with every decoded reply; a colour it should never have is reset.
void Heartbeat(Shape& lamp) {
    lamp.SetBrush(lamp.Brush() == kSilver ? kLime : kSilver);
}

} // namespace

std::string DirectionText(std::uint8_t code) {
    constexpr std::array<const char*, 3> kDirections = {"停止", "上行", "下行"};
    return code < kDirections.size() ? kDirections[code] : "XX";
}

std::string DoorText(const StatusReading& reading) {
    return reading.DoorOpen() ? "开门" : "关门";
}

LiveStatus::LiveStatus(TForm1& form) : Feature(form) {
    Button7.SetOnClick([this] { Button7Click(); });
    Button1.SetOnClick([this] { Button1Click(); });
    Button3.SetOnClick([this] { Button3Click(); });
    Timer5.SetOnTimer([this] { Timer5Timer(); });
    form.SetStopPollingHook([this] { Button3.Click(); });
    form.Watch().NoReply.Connect([this] { ShowValuesStale(true); });
    form.PortGone.Connect([this] { ShowValuesStale(true); });
    form.Dispatcher().Register(FunctionCode::ReadHolding, kStatusCode, [this](const TMybuf& reply) {
        DecodeStatus(ReadStatusBlock(reply));
    });
}

// The values the status block fills, in the "实时状态" and "加速度辅助" groups.
std::vector<Control*> LiveStatus::Values() {
    return {&Label2,  &Label34, &Label6,    &Label57,   &Label55,   &Label27,
            &Label37, &Label39, &Label41,   &Label43,   &Label45,   &Label47,
            &Label61, &Label62, &CheckBox6, &CheckBox7, &CheckBox8, &CheckBox9};
}

// When the sensor stops answering, the last values stay on screen, but not as if current.
void LiveStatus::ShowValuesStale(bool stale) {
    for (Control* value : Values())
        value->SetStale(stale);
}

// In the order of the registers, the flags between the measured values included. The whole
// block is read before anything is shown, so a short reply changes nothing. A display mode
// the user has chosen and not yet written or read again is left as chosen: polling would
// otherwise put the device's old mode back before "设置" could send the new one.
void LiveStatus::DecodeStatus(const StatusReading& reading) {
    const auto show = [this](Label& label, std::int16_t value, double scale) {
        label.SetCaption(FormatDecimal(value / scale, form_.DecimalSeparator));
    };
    Label6.SetCaption(DirectionText(reading.direction));
    Label2.SetCaption(std::to_string(reading.CurrentFloor()));
    Label34.SetCaption(std::to_string(reading.physicalFloor));
    if (!ComboBox3.Modified())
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
    Label57.SetCaption(DoorText(reading));
    Heartbeat(Shape2);
    ShowValuesStale(false);
    form_.StatusBar1.SetPanel(0, std::string(kStatusReadText));
    ReadingShown.Emit(reading);
}

// One status read. It never stops polling: the polling timer runs exactly this, as a tick,
// which never waits for a busy line and never opens a box.
void LiveStatus::Button7Click() {
    form_.SendRequest({.request = ReadHolding(sensor::kStatusBlock, sensor::kStatusRegisters),
                       .stopsPolling = false,
                       .commandCode = kStatusCode,
                       .origin = ticking_ ? RequestOrigin::PollingTick : RequestOrigin::Click});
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
    const ScopedFlag running(ticking_);
    Button7.Click();
}

} // namespace veltrano

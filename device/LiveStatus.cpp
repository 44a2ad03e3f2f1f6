#include "device/LiveStatus.h"

#include "link/Conversions.h"
#include "shell/Unit1.h"

#include <array>

namespace veltrano {

namespace {

constexpr std::string_view kStatusCode = "15";
constexpr std::string_view kStatusReadText = "读取当前状态成功";

// Registers 3 to 30: register 3 + k is register k of the reply.
constexpr std::size_t kStatusRegisters = 28;
constexpr std::size_t kDirection = 0;
constexpr std::size_t kCurrentFloor = 1;
constexpr std::size_t kPhysicalFloor = 2;
constexpr std::size_t kDisplayMode = 4;
constexpr std::size_t kCalibration = 5; // high byte base station, low byte floors
constexpr std::size_t kPitch = 15;
constexpr std::size_t kRoll = 16;
constexpr std::size_t kVibration = 17;
constexpr std::size_t kSpeed = 18;
constexpr std::size_t kHeight = 19;
constexpr std::size_t kStuck = 20;
constexpr std::size_t kAccelX = 21;
constexpr std::size_t kAccelY = 22;
constexpr std::size_t kAccelZ = 23;
constexpr std::size_t kLimit = 24;
constexpr std::size_t kAccelMax = 25;
constexpr std::size_t kAccelMin = 26;
constexpr std::size_t kDoor = 27;

std::string DirectionText(std::uint8_t code) {
    constexpr std::array<const char*, 3> kDirections = {"停止", "上行", "下行"};
    return code < kDirections.size() ? kDirections[code] : "XX";
}

// A floor travels as one byte; the sensor's buildings have at most 100 floors above ground, so
// bytes from 101 up are basement floors counted down from 256.
std::string FloorByteText(std::uint8_t floor) {
    constexpr int kHighestFloor = 100;
    return std::to_string(floor <= kHighestFloor ? floor : floor - 256);
}

void SetFlag(CheckBox& box, std::uint8_t byte) {
    box.SetChecked(byte == 1);
}

// The lamp changes colour with every decoded reply; a colour it should never have is reset.
void Heartbeat(Shape& lamp) {
    lamp.SetBrush(lamp.Brush() == kSilver ? kLime : kSilver);
}

// In the order of the registers, the flags between the measured values included.
void DecodeStatus(TForm1& form, const TMybuf& reply) {
    const HoldingRegisters status(reply, kStatusRegisters);
    // A measured value: a signed register shown after division by its fixed scale.
    const auto scaled = [&](Label& label, std::size_t reg, double scale) {
        label.SetCaption(FormatDecimal(status.Signed(reg) / scale, form.DecimalSeparator));
    };

    form.Label6.SetCaption(DirectionText(status.Low(kDirection)));
    form.Label2.SetCaption(FloorByteText(status.Low(kCurrentFloor)));
    form.Label34.SetCaption(std::to_string(status.Low(kPhysicalFloor)));
    form.ComboBox3.SetItemIndex(status.Low(kDisplayMode));
    SetFlag(form.CheckBox6, status.High(kCalibration));
    SetFlag(form.CheckBox7, status.Low(kCalibration));
    scaled(form.Label37, kPitch, 1);
    scaled(form.Label39, kRoll, 1);
    scaled(form.Label41, kVibration, 1000);
    scaled(form.Label27, kSpeed, 100);
    scaled(form.Label55, kHeight, 10);
    SetFlag(form.CheckBox8, status.Low(kStuck));
    scaled(form.Label43, kAccelX, 10);
    scaled(form.Label45, kAccelY, 10);
    scaled(form.Label47, kAccelZ, 10);
    SetFlag(form.CheckBox9, status.Low(kLimit));
    scaled(form.Label61, kAccelMax, 10);
    scaled(form.Label62, kAccelMin, 10);
    form.Label57.SetCaption(status.Low(kDoor) == 1 ? "开门" : "关门");
    Heartbeat(form.Shape2);
    form.StatusBar1.SetPanel(0, std::string(kStatusReadText));
}

} // namespace

// One status read. It never stops polling: the polling timer runs exactly this.
void TForm1::Button7Click() {
    SendRequest({.stopsPolling = false,
                 .prefix = "0300",
                 .registerLow = "03",
                 .tail = {{.literal = "001C"}},
                 .commandCode = kStatusCode});
}

// Polling starts one interval later; enabling a running timer does not restart its period.
void TForm1::Button1Click() {
    Timer5.SetEnabled(true);
}

// Stops automatic status polling. Every request button except the single status read clicks
// this first, so that the outstanding command code is its own.
void TForm1::Button3Click() {
    Timer5.SetEnabled(false);
}

void TForm1::Timer5Timer() {
    Button7.Click();
}

void RegisterLiveStatusDecoders(TForm1& form, ResponseDispatcher& dispatcher) {
    dispatcher.Register(FunctionCode::ReadHolding, kStatusCode,
                        [&form](const TMybuf& reply) { DecodeStatus(form, reply); });
}

} // namespace veltrano

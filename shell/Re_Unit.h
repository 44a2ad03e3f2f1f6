#pragma once

#include "link/Bytes.h"
#include "link/ModbusReply.h"
#include "shell/ReplyWatch.h"
#include "shell/Signal.h"

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace veltrano {

class Edit;
class Shape;
class StatusBar;

inline constexpr const char* kReceiveErrorText = " 接收数据出错，请重新配置！";

// "设备拒绝请求（功能码03，异常码02）": the device answered the request with a Modbus exception.
std::string RefusedRequestText(FunctionCode function, std::uint8_t exceptionCode);

// The command code text as the number the dispatcher looks up; throws ConversionError.
int CommandCodeValue(std::string_view commandCode);

// What the dispatcher reads and writes of the window, and nothing more.
struct ReplyWindow {
    StatusBar& status;                              // panel 0: the outcome of the last reply
    const Edit& commandCode;                        // Edit_CMD: the code of the outstanding request
    const Edit& address;                            // Edit3: the device address, as written
    Edit& receivedCounter;                          // Edit76: shows receiveCount
    std::int32_t& receiveCount;                     // ReceiveCount
    const Shape& scanLamp;                          // Shape_baut: lime while a baud-rate scan runs
    ReplyWatch& watch;                              // the request on the line, if any
    std::function<void(const TMybuf&)> logReceived; // MSG_RC_LST
};

// Handles every received chunk as one reply: logs it, lets the probe and address query see
// it, checks it against the request on the line, the outstanding command code and the device
// address, counts it and hands it to the decoder registered for the code under its function.
// A chunk that comes while no request is on the line (after a reply was taken, or after the
// deadline) answers nothing: it is logged and taken for nothing.
class ResponseDispatcher {
public:
    using Decoder = std::function<void(const TMybuf& reply)>;
    using Hook = std::function<void(const TMybuf& reply)>;

    explicit ResponseDispatcher(ReplyWindow window) : window_(std::move(window)) {}

    // Each feature registers its decoders here, by function and command code. Codes are hex
    // text ("30" is 48), read as numbers the way the outstanding code is.
    void Register(FunctionCode function, std::string_view commandCode, Decoder decoder);
    // A write acknowledged: only the success text goes into status panel 0; nothing of the
    // reply beyond its function code is read.
    void RegisterAcknowledgement(FunctionCode function, std::string_view commandCode,
                                 std::string_view successText);
    bool HasDecoder(FunctionCode function, std::string_view commandCode) const;

    // Run on every chunk of five bytes or more that starts 00 03 02 00, before any other
    // check: the probe hook while a baud-rate scan runs, the address hook while a fixed-text
    // request (the address query) waits for its answer.
    void SetProbeReplyHook(Hook hook) { probeHook_ = std::move(hook); }
    void SetIdReplyHook(Hook hook) { idHook_ = std::move(hook); }

    void Dispatch(std::span<const std::uint8_t> chunk);

    // A reply taken for the outstanding request: counted, and about to be decoded. Fired
    // before the decoder runs, so a request the decoder chains on is the next one outstanding.
    Signal<> Accepted;

private:
    void DispatchReply(const TMybuf& reply);
    bool ScanRunning() const;

    ReplyWindow window_;
    std::map<std::pair<FunctionCode, int>, Decoder> decoders_;
    Hook probeHook_;
    Hook idHook_;
};

} // namespace veltrano

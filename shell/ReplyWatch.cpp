#include "shell/ReplyWatch.h"

#include "link/Codec.h"
#include "link/Com_Unit.h"

#include <algorithm>

namespace veltrano {

namespace {

constexpr long long kBitsPerByte = 10;
constexpr long long kGraceMs = 1000;

// A timer of the window model that the design does not have: it has no place on the screen.
const ControlDesign& ClockDesign() {
    static const ControlDesign design = [] {
        ControlDesign row;
        row.kind = ControlKind::Timer;
        row.name = "ReplyWatch";
        row.visible = false;
        row.role = "deadline of the reply to the request on the line";
        return row;
    }();
    return design;
}

} // namespace

int ReplyDeadlineMs(std::size_t requestBytes, std::size_t longestReplyBytes, int baudRate) {
    const long long bits = static_cast<long long>(requestBytes + longestReplyBytes) * kBitsPerByte;
    const long long rate = std::max(baudRate, 1);
    const long long wireMs = (bits * 1000 + rate - 1) / rate;
    return static_cast<int>(wireMs + TComm::kSilenceMs + kGraceMs);
}

std::string NoReplyText(std::uint8_t address, int baudRate) {
    return "无应答（地址" + HexByte(address) + "，" + std::to_string(baudRate) + "）";
}

ReplyWatch::ReplyWatch(StatusBar& status) : status_(status), clock_(ClockDesign()) {
    clock_.SetOnTimer([this] { Expired(); });
}

// Each request is watched from its own start: the one before has been answered or has timed
// out by the time it goes out.
void ReplyWatch::RequestSent(const RequestOnLine& request) {
    request_ = request;
    clock_.SetEnabled(false);
    clock_.SetInterval(
        ReplyDeadlineMs(request.requestBytes, request.longestReplyBytes, request.baudRate));
    clock_.SetEnabled(true);
}

void ReplyWatch::ReplyAccepted() {
    clock_.SetEnabled(false);
}

void ReplyWatch::Settle() {
    clock_.SetEnabled(false);
}

void ReplyWatch::Stop() {
    clock_.SetEnabled(false);
}

void ReplyWatch::Expired() {
    if (!clock_.Enabled())
        return;
    clock_.SetEnabled(false);
    if (!request_.counted)
        return;
    status_.SetPanel(0, NoReplyText(request_.address, request_.baudRate));
    NoReply.Emit();
}

} // namespace veltrano

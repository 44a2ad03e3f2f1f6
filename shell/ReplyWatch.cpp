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
        row.role = "deadline of the reply to the first unanswered request";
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

void ReplyWatch::RequestSent(std::size_t requestBytes, std::size_t longestReplyBytes,
                             std::uint8_t address, int baudRate) {
    if (Armed())
        return;
    noReplyText_ = NoReplyText(address, baudRate);
    clock_.SetInterval(ReplyDeadlineMs(requestBytes, longestReplyBytes, baudRate));
    clock_.SetEnabled(true);
}

void ReplyWatch::ReplyAccepted() {
    clock_.SetEnabled(false);
}

void ReplyWatch::Stop() {
    clock_.SetEnabled(false);
}

void ReplyWatch::Expired() {
    clock_.SetEnabled(false);
    status_.SetPanel(0, noReplyText_);
    NoReply.Emit();
}

} // namespace veltrano

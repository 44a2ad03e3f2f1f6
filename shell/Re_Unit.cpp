#include "shell/Re_Unit.h"

#include "link/Codec.h"
#include "link/Conversions.h"
#include "shell/Controls.h"

#include <exception>

namespace veltrano {

int CommandCodeValue(std::string_view commandCode) {
    // Appended rather than added to a literal, which GCC 12 at -O3 takes for an overlapping
    // copy (-Wrestrict).
    return StrToInt(std::string("$").append(commandCode));
}

void ResponseDispatcher::Register(FunctionCode function, std::string_view commandCode,
                                  Decoder decoder) {
    decoders_[{function, CommandCodeValue(commandCode)}] = std::move(decoder);
}

void ResponseDispatcher::RegisterAcknowledgement(FunctionCode function,
                                                 std::string_view commandCode,
                                                 std::string_view successText) {
    Register(function, commandCode, [this, text = std::string(successText)](const TMybuf&) {
        window_.status.SetPanel(0, text);
    });
}

std::string RefusedRequestText(FunctionCode function, std::uint8_t exceptionCode) {
    return "设备拒绝请求（功能码" + HexByte(static_cast<std::uint8_t>(function)) + "，异常码" +
           HexByte(exceptionCode) + "）";
}

bool ResponseDispatcher::HasDecoder(FunctionCode function, std::string_view commandCode) const {
    return decoders_.contains({function, CommandCodeValue(commandCode)});
}

// The indicator's colour is the scan state: lime while a baud-rate probe runs.
bool ResponseDispatcher::ScanRunning() const {
    return window_.scanLamp.Brush() == kLime;
}

void ResponseDispatcher::Dispatch(std::span<const std::uint8_t> chunk) {
    try {
        // A chunk that answers nothing leaves the outcome of the last operation (a "无应答"
        // above all) where the user can read it.
        if (window_.watch.Armed() || ScanRunning())
            window_.status.SetPanel(0, " ");
        const TMybuf reply(chunk.begin(), chunk.end());
        window_.logReceived(reply);
        DispatchReply(reply);
    } catch (const std::exception&) {
        // Whatever the reply had already changed stays changed; nothing is retried.
        window_.status.SetPanel(0, kReceiveErrorText);
    }
}

void ResponseDispatcher::DispatchReply(const TMybuf& reply) {
    ReplyWatch& watch = window_.watch;
    if (IsAddressZeroReply(reply)) {
        if (ScanRunning()) {
            if (probeHook_)
                probeHook_(reply);
        } else if (watch.AwaitsFixedTextReply() && idHook_) {
            idHook_(reply);
        }
    }
    // Whatever answers a fixed-text request ends its wait; it is never the reply to a request of
    // the recipe, whose code may still be in Edit_CMD.
    if (watch.AwaitsFixedTextReply()) {
        watch.Settle();
        return;
    }
    if (!watch.AwaitsCountedReply() || window_.commandCode.Text().empty() || reply.empty())
        return;
    // Compared as written, without trimming: "0a" never matches a reply from device 0A. The
    // device asked did answer when only the field changed on the way, so that is no "无应答".
    if (HexByte(reply[0]) != window_.address.Text()) {
        if (reply[0] == watch.Request().address)
            watch.Settle();
        return;
    }

    RequireReplyBytes(reply, 1);
    const std::uint8_t asked = static_cast<std::uint8_t>(watch.Request().function);
    if (reply[1] == (asked | kExceptionFlag) && reply.size() > 2) {
        window_.status.SetPanel(0, RefusedRequestText(watch.Request().function, reply[2]));
        watch.Settle();
        return;
    }
    // Only the function asked answers the request: an acknowledgement of a write is no reply
    // to a read, whatever code is outstanding.
    const auto function = static_cast<FunctionCode>(reply[1]);
    if (function != watch.Request().function)
        return;

    ++window_.receiveCount;
    window_.receivedCounter.SetText(std::to_string(window_.receiveCount));
    Accepted.Emit();

    const auto decoder = decoders_.find({function, CommandCodeValue(window_.commandCode.Text())});
    if (decoder != decoders_.end())
        decoder->second(reply);
}

} // namespace veltrano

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

bool ResponseDispatcher::HasDecoder(FunctionCode function, std::string_view commandCode) const {
    return decoders_.contains({function, CommandCodeValue(commandCode)});
}

void ResponseDispatcher::Dispatch(std::span<const std::uint8_t> chunk) {
    try {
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
    if (IsAddressZeroReply(reply)) {
        // The indicator's colour is the scan state: lime while a baud-rate probe runs.
        const Hook& hook = window_.scanLamp.Brush() == kLime ? probeHook_ : idHook_;
        if (hook)
            hook(reply);
    }

    if (window_.commandCode.Text().empty() || reply.empty())
        return;
    // Compared as written, without trimming: "0a" never matches a reply from device 0A.
    if (HexByte(reply[0]) != window_.address.Text())
        return;

    RequireReplyBytes(reply, 1);
    const auto function = static_cast<FunctionCode>(reply[1]);
    if (function != FunctionCode::ReadHolding && function != FunctionCode::WriteSingle &&
        function != FunctionCode::WriteMultiple)
        return; // exception replies (83, 86, 90) and anything else are not ours

    ++window_.receiveCount;
    window_.receivedCounter.SetText(std::to_string(window_.receiveCount));
    Accepted.Emit();

    const auto decoder = decoders_.find({function, CommandCodeValue(window_.commandCode.Text())});
    if (decoder != decoders_.end())
        decoder->second(reply);
}

} // namespace veltrano

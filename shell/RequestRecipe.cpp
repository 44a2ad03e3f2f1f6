#include "shell/RequestRecipe.h"

#include "link/Codec.h"
#include "shell/PortTexts.h"
#include "shell/ScopedFlag.h"
#include "shell/Unit1.h"

#include <exception>

namespace veltrano {

namespace {

constexpr const char* kBadAddressMessage = "设备ID应为01到F7的十六进制数";

} // namespace

void TForm1::SendString(std::span<const std::uint8_t> bytes) {
    comm_.Write(bytes);
}

bool TForm1::PortOpenOrReport() {
    if (comm_.IsOpen())
        return true;
    StatusBar1.SetPanel(0, kPortNotOpenText);
    return false;
}

// A click that comes while the line is busy keeps its place in the queue; a tick would only
// pile up stale reads behind it, so it is dropped and the next tick asks again. A chain's next
// step is sent from the acknowledgement of the one before, once the line is free, ahead of any
// click waiting: a download is not broken up.
SendOutcome TForm1::SendRequest(const RecipeRequest& recipe) {
    if (recipe.stopsPolling)
        StopPolling();
    if (recipe.inputsValid && !recipe.inputsValid())
        return {SendOutcome::Kind::Refused};
    const bool queued = !waiting_.empty() && recipe.origin != RequestOrigin::Chain;
    if (watch_.Armed() || queued) {
        if (recipe.origin == RequestOrigin::PollingTick)
            return {SendOutcome::Kind::Skipped};
        waiting_.push_back([this, recipe] { PutOnLine(recipe, /*waited=*/true); });
        return {SendOutcome::Kind::Waiting};
    }
    return PutOnLine(recipe, /*waited=*/false);
}

// Whatever the user typed into "设备ID" goes into the frame, so an address that names no single
// device (the broadcast 0, a reserved one, three digits shifting every byte after it) is
// refused before anything is counted. A click that goes out at once is told in a box. Anything
// else is told in status panel 0: a tick or a chained step, and polling goes on, asking again
// once the address is valid; and a click that waited for the line (behind the address query,
// say, which empties the field), whose box would open seconds after the click and take the
// next key the user types. An address that names one is shown as the reply will carry it back
// ("1", " 0 1" and "01" alike as "01", "0a" as "0A"): the dispatcher compares the reply's
// address with this text, and would otherwise take a lower-case or spaced address's answer for
// no reply.
SendOutcome TForm1::PutOnLine(const RecipeRequest& recipe, bool waited) {
    const auto address = DeviceAddressText(Edit3.Text());
    if (!address) {
        if (recipe.origin == RequestOrigin::Click && !waited)
            dialogs_.ShowMessage(kBadAddressMessage, kHintCaption, MessageIcon::None);
        else
            StatusBar1.SetPanel(0, kBadAddressMessage);
        return {SendOutcome::Kind::Refused, kBadAddressMessage};
    }
    if (Edit3.Text() != *address)
        Edit3.SetText(*address);
    if (!PortOpenOrReport())
        return {SendOutcome::Kind::Refused, kPortNotOpenText};

    // Counted before the frame is composed, so a request that fails below still counts.
    ++state_.ReadCount;
    Edit75.SetText(std::to_string(state_.ReadCount));

    ModbusRequest request = recipe.request;
    Edit72.SetText(HexByte(static_cast<std::uint8_t>(request.firstRegister & 0xFF)));
    if (recipe.takeWords)
        recipe.takeWords(request);
    if (recipe.clearsCommandCode)
        Edit_CMD.SetText("");

    const TMybuf frame = FrameBytes(*address, request);
    DropStrayInput();
    SendString(frame);
    Edit_CMD.SetText(recipe.commandCode.empty() ? Edit72.Text() : std::string(recipe.commandCode));
    MSG_LST(frame);
    watch_.RequestSent({.requestBytes = frame.size(),
                        .longestReplyBytes = LongestReplyBytes(request),
                        .address = frame.front(),
                        .function = request.function,
                        .baudRate = comm_.BaudRate()});
    if (recipe.onSent)
        recipe.onSent();
    return {SendOutcome::Kind::Sent};
}

void TForm1::WhenLineFree(std::function<void()> send) {
    if (watch_.Armed() || !waiting_.empty())
        waiting_.push_back(std::move(send));
    else
        send();
}

// A reply that missed its deadline may still be on its way, or half received: it must not be
// taken for the answer to the request that goes out now.
void TForm1::DropStrayInput() {
    const TMybuf stray = comm_.TakeInput();
    if (!stray.empty())
        MSG_RC_LST(stray);
}

// One at a time, each once the line is free again. A request that goes out holds the line, and
// the rest wait for the event that frees it; one that is refused lets the next go at once. A
// box of a waiting click runs an event loop, whose events must not start the queue twice.
void TForm1::SendWaitingRequests() {
    if (sendingWaiting_)
        return;
    const ScopedFlag running(sendingWaiting_);
    while (!watch_.Armed() && !waiting_.empty()) {
        const auto send = std::move(waiting_.front());
        waiting_.pop_front();
        try {
            send();
        } catch (const std::exception& error) {
            dialogs_.ShowError(error.what());
        }
    }
}

} // namespace veltrano

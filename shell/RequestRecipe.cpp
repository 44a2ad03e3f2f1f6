#include "shell/RequestRecipe.h"

#include "link/Codec.h"
#include "shell/PortTexts.h"
#include "shell/Unit1.h"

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

// The recipe never waits for the reply: the command code left in Edit_CMD is the only marker
// of the outstanding request, and the dispatcher decodes whatever arrives under it. The reply
// watch says when none came.
void TForm1::SendRequest(const RecipeRequest& recipe) {
    if (recipe.stopsPolling)
        StopPolling();
    if (recipe.inputsValid && !recipe.inputsValid())
        return;

    // Whatever the user typed into "设备ID" goes into the frame, so an address that names no
    // single device (the broadcast 0, a reserved one, three digits shifting every byte after
    // it) is refused before anything is counted. Polling stops too: it would ask again every
    // second. An address that names one is shown as the reply will carry it back ("1", " 0 1"
    // and "01" alike as "01", "0a" as "0A"): the dispatcher compares the reply's address with
    // this text, and would otherwise take a lower-case or spaced address's answer for no reply.
    const auto address = DeviceAddressText(Edit3.Text());
    if (!address) {
        StopPolling();
        dialogs_.ShowMessage(kBadAddressMessage, kHintCaption, MessageIcon::None);
        return;
    }
    if (Edit3.Text() != *address)
        Edit3.SetText(*address);
    if (!PortOpenOrReport())
        return;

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
    SendString(frame);
    Edit_CMD.SetText(recipe.commandCode.empty() ? Edit72.Text() : std::string(recipe.commandCode));
    MSG_LST(frame);
    watch_.RequestSent(frame.size(), LongestReplyBytes(request), frame.front(), comm_.BaudRate());
}

} // namespace veltrano

#include "shell/RequestRecipe.h"

#include "link/Codec.h"
#include "shell/Unit1.h"

#include <algorithm>

namespace veltrano {

void TForm1::SendString(std::span<const std::uint8_t> bytes) {
    comm_.Write(bytes);
}

// The recipe never waits for the reply: the command code left in Edit_CMD is the only marker
// of the outstanding request, and the dispatcher decodes whatever arrives under it.
void TForm1::SendRequest(const RecipeRequest& recipe) {
    if (recipe.stopsPolling)
        StopPolling();
    if (recipe.inputsValid && !recipe.inputsValid())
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

    std::string address = Edit3.Text();
    address.erase(std::remove(address.begin(), address.end(), ' '), address.end());
    const std::string frame = FrameText(address, request);

    SendString(HexToBytes(frame));
    Edit_CMD.SetText(recipe.commandCode.empty() ? Edit72.Text() : std::string(recipe.commandCode));
    MSG_LST(HexToBytes(frame));
}

} // namespace veltrano

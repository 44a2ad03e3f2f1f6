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
void TForm1::SendRequest(const RecipeRequest& request) {
    if (request.stopsPolling)
        Button3.Click();
    if (request.inputsValid && !request.inputsValid())
        return;

    // Counted before the frame is composed, so a request that fails below still counts.
    ++state_.ReadCount;
    Edit75.SetText(std::to_string(state_.ReadCount));

    Edit72.SetText(request.registerLow);
    if (request.writeValues)
        request.writeValues();
    if (request.clearsCommandCode)
        Edit_CMD.SetText("");

    std::string frame = Edit3.Text();
    frame.erase(std::remove(frame.begin(), frame.end(), ' '), frame.end());
    frame += request.prefix;
    frame += Edit72.Text();
    for (const TailPiece& piece : request.tail)
        frame += piece.edit != nullptr ? piece.edit->Text() : std::string(piece.literal);
    frame += Crc16Text(frame);

    SendString(HexToBytes(frame));
    Edit_CMD.SetText(request.commandCode.empty() ? Edit72.Text()
                                                 : std::string(request.commandCode));
    MSG_LST(HexToBytes(frame));
}

} // namespace veltrano

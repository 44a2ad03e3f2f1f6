#pragma once

#include "link/ModbusRequest.h"

#include <functional>
#include <string_view>

namespace veltrano {

// What a command-code request is made of. The recipe itself (TForm1::SendRequest) is the same
// for every request:
//   1. stop polling (unless it is the status read itself);
//   2. the request's own input checks;
//   3. the device address in Edit3 (01 to F7; one digit is padded and written back), then
//      the port: with the port closed status panel 0 says so and nothing else happens;
//   4. count it in ReadCount and show the count;
//   5. Edit72 := the first register's low byte; the words are taken from the window;
//   6. clear the outstanding code;
//   7-11. compose address (Edit3 without blanks) + request + CRC text, convert, send;
//   12. mark the outstanding code in Edit_CMD;
//   13. log the bytes, and start the reply watch unless it already runs.
struct RecipeRequest {
    // Its function and first register, and its words unless takeWords sets them.
    ModbusRequest request;
    bool stopsPolling = true;
    // Step 2: false (after its message) stops the request before it is counted. A conversion
    // error thrown here also ends it uncounted.
    std::function<bool()> inputsValid = {};
    // Step 5, after Edit72: takes the words from the window's texts and writes them into the
    // scratch edits that hold them. A conversion error thrown here ends the request counted
    // but unsent, with Edit_CMD as it was.
    std::function<void(ModbusRequest&)> takeWords = {};
    // Written into Edit_CMD once the frame is on its way. Empty: the code is the text of Edit72.
    std::string_view commandCode = {};
    // The chained floor-table blocks keep the code in force while they are composed.
    bool clearsCommandCode = true;
};

} // namespace veltrano

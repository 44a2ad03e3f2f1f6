#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrano {

class Edit;

// One piece of a request's tail: a literal, or the text of a scratch edit as it stands after
// the recipe has written it.
struct TailPiece {
    std::string_view literal = {};
    const Edit* edit = nullptr;
};

// What a command-code request is made of. The recipe itself (TForm1::SendRequest) is the same
// for every request: stop polling, check, count, write scratch edits, clear the code, compose
// address + prefix + Edit72 + tail, checksum, send, mark, log.
struct RecipeRequest {
    bool stopsPolling = true;
    // Step 2: the request's own input checks, with their messages; false stops the request
    // before it is counted. A conversion error thrown here also ends it uncounted.
    std::function<bool()> inputsValid = {};
    // Function code and register high byte, e.g. "0300".
    std::string_view prefix = {};
    // Register low byte, written into Edit72 before the frame is composed.
    std::string registerLow = {};
    // Step 4, after Edit72: writes the value texts into their scratch edits. A conversion
    // error thrown here ends the request counted but unsent, with Edit_CMD as it was.
    std::function<void()> writeValues = {};
    std::vector<TailPiece> tail = {};
    // Written into Edit_CMD once the frame is on its way. Empty: the code is the text of Edit72.
    std::string_view commandCode = {};
    // The chained floor-table blocks keep the code in force while they are composed.
    bool clearsCommandCode = true;
};

} // namespace veltrano

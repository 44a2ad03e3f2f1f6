#pragma once

#include "link/ModbusRequest.h"

#include <functional>
#include <string>
#include <string_view>

namespace veltrano {

// Who asks for a request. A click may wait for the line and may open a box; a polling tick and
// a step of a chain run from a timer or a reply, where a box would catch the user's next key
// unawares, so they are told in status panel 0 instead.
enum class RequestOrigin { Click, PollingTick, Chain };

// What became of a request.
struct SendOutcome {
    enum class Kind {
        Sent,    // on the line
        Waiting, // the line is busy: it goes out once the request before it is done
        Skipped, // a polling tick while the line is busy: the next tick asks again
        Refused, // an input check, the device address or the port stopped it
    };
    Kind kind = Kind::Sent;
    // Why it was refused, as status panel 0 or a box has said it; empty when a check said it
    // in a box of its own.
    std::string reason = {};

    bool WentOut() const { return kind == Kind::Sent; }
};

// What a command-code request is made of. The recipe itself (TForm1::SendRequest) is the same
// for every request:
//   1. stop polling (unless it is the status read itself);
//   2. the request's own input checks;
//      one transaction at a time: while the request before is on the line, a click waits
//      for it to end (its reply or its deadline) and goes on from here then; a tick is skipped;
//   3. the device address in Edit3 (01 to F7; one digit is padded and written back), then
//      the port: with the port closed status panel 0 says so and nothing else happens;
//   4. count it in ReadCount and show the count;
//   5. Edit72 := the first register's low byte; the words are taken from the window;
//   6. clear the outstanding code; what came in since the last request is logged and dropped;
//   7-11. compose address (Edit3 without blanks) + request + CRC text, convert, send;
//   12. mark the outstanding code in Edit_CMD;
//   13. log the bytes, and watch for the reply.
//
// A request that waits is kept whole, so what it captures must outlive the click that made it.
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
    RequestOrigin origin = RequestOrigin::Click;
    // Run once the frame is on its way, after step 13.
    std::function<void()> onSent = {};
};

} // namespace veltrano

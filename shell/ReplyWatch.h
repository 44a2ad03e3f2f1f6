#pragma once

#include "link/ModbusReply.h"
#include "shell/Controls.h"
#include "shell/Signal.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace veltrano {

// The time by which the reply to a request must have been taken, in milliseconds: the request
// and the longest reply it can get on the line at 10 bits a byte (start bit, 8 data bits, stop
// bit), the 300 ms of silence that end the reply's chunk, and one second to spare.
int ReplyDeadlineMs(std::size_t requestBytes, std::size_t longestReplyBytes, int baudRate);

// "无应答（地址01，9600）": nothing answered the device at that address and rate.
std::string NoReplyText(std::uint8_t address, int baudRate);

// A request on the line, as the watch needs to know it.
struct RequestOnLine {
    std::size_t requestBytes = 0;
    std::size_t longestReplyBytes = 0;
    std::uint8_t address = 0;
    FunctionCode function = FunctionCode::ReadHolding;
    int baudRate = 0;
    // A request of the recipe, whose reply the dispatcher counts and decodes; otherwise a
    // fixed-text request (the address query, the address and rate changes), which only waits
    // for whatever answers it, and whose silence says nothing.
    bool counted = true;
};

// One transaction at a time, as a Modbus master keeps the line: a request goes out only when
// the one before has been answered or its deadline has passed. Modbus-RTU carries no
// transaction number, so a reply later than its deadline could be taken for the next
// request's; the deadline is the only thing that tells them apart, and a reply that comes after
// it is not a reply to anything.
//
// The watch holds the request on the line until its reply is taken, the port closes or the
// deadline passes; at the deadline of a counted request status panel 0 says so and NoReply
// fires.
//
// Its clock is a timer of the window model outside the design: whoever runs the window's
// timers (the view, an end-to-end test) runs Clock() the same way.
class ReplyWatch {
public:
    explicit ReplyWatch(StatusBar& status);
    ReplyWatch(const ReplyWatch&) = delete;
    ReplyWatch& operator=(const ReplyWatch&) = delete;

    void RequestSent(const RequestOnLine& request);
    // The counted reply was taken: the transaction is over.
    void ReplyAccepted();
    // The transaction is over without a reply to report as missing: the device refused the
    // request, answered after the address field changed, or answered a fixed-text request.
    void Settle();
    // The port closed: no reply can come, and none is waited for.
    void Stop();

    // A request is on the line and its deadline has not passed.
    bool Armed() const { return clock_.Enabled(); }
    bool AwaitsCountedReply() const { return Armed() && request_.counted; }
    bool AwaitsFixedTextReply() const { return Armed() && !request_.counted; }
    // The request on the line, while Armed().
    const RequestOnLine& Request() const { return request_; }
    Timer& Clock() { return clock_; }

    Signal<> NoReply;

private:
    void Expired();

    StatusBar& status_;
    Timer clock_;
    RequestOnLine request_;
};

} // namespace veltrano

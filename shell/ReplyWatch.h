#pragma once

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

// Tells the user that a request went unanswered. The first request that goes out while no
// reply is outstanding arms the watch with its deadline; later requests leave it running, so
// that polling once a second cannot keep pushing the deadline away. A reply that the
// dispatcher accepts disarms it. At the deadline status panel 0 says so and NoReply fires;
// a reply that comes later still is handled as any other.
//
// Its clock is a timer of the window model outside the design: whoever runs the window's
// timers (the view, an end-to-end test) runs Clock() the same way.
class ReplyWatch {
public:
    explicit ReplyWatch(StatusBar& status);
    ReplyWatch(const ReplyWatch&) = delete;
    ReplyWatch& operator=(const ReplyWatch&) = delete;

    void RequestSent(std::size_t requestBytes, std::size_t longestReplyBytes, std::uint8_t address,
                     int baudRate);
    void ReplyAccepted();
    // The port closed: no reply can come, and none is waited for.
    void Stop();

    bool Armed() const { return clock_.Enabled(); }
    Timer& Clock() { return clock_; }

    Signal<> NoReply;

private:
    void Expired();

    StatusBar& status_;
    Timer clock_;
    std::string noReplyText_;
};

} // namespace veltrano

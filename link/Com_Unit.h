#pragma once

#include "link/Bytes.h"

#include <functional>
#include <span>
#include <stdexcept>
#include <string>

namespace veltrano {

// The open failures the window reports; their texts are part of what the user sees.
inline constexpr const char* kPortAlreadyOpenText = "This serial port already opened";
inline constexpr const char* kPortOpenFailedText = "Error opening serial port";

class CommError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the window needs of the serial port `Comm1`. The line is always 8N1 with DTR and RTS
// on, no flow control, and held for exclusive use.
//
// Received bytes are handed over in chunks: a chunk ends once the line has been silent for
// more than 300 ms after at least one byte, or when 2048 bytes have arrived. Every chunk is
// delivered on the user-interface thread and is never empty.
class TComm {
public:
    using DataReceivedHandler = std::function<void(std::span<const std::uint8_t> chunk)>;
    using PortLostHandler = std::function<void()>;

    static constexpr int kSilenceMs = 300;
    static constexpr std::size_t kChunkBytes = 2048;

    virtual ~TComm() = default;

    // Both take effect at the next Open; a new rate applies at once to an open port.
    virtual void SetPortName(std::string name) = 0;
    virtual void SetBaudRate(int rate) = 0;
    // The rate set last: the line's rate while the port is open.
    virtual int BaudRate() const = 0;

    // Throws CommError with kPortAlreadyOpenText or kPortOpenFailedText; a failure leaves the
    // port as it was.
    virtual void Open() = 0;
    // Never fails; closing a closed port does nothing.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Queues the block and returns at once; blocks go out whole and in order. A block
    // written to a closed port is dropped without a word.
    virtual void Write(std::span<const std::uint8_t> block) = 0;

    // Takes the bytes received and not yet handed over in a chunk, the start of a chunk
    // included: a master clears its input before a request, so that a late reply is not taken
    // for the answer to it. Empty when there are none or the port is closed.
    virtual TMybuf TakeInput() { return {}; }

    void SetOnDataReceived(DataReceivedHandler handler) { onDataReceived_ = std::move(handler); }
    // Called after the port has closed itself because the device went away.
    void SetOnPortLost(PortLostHandler handler) { onPortLost_ = std::move(handler); }

protected:
    void DeliverChunk(std::span<const std::uint8_t> chunk) const {
        if (onDataReceived_ && !chunk.empty())
            onDataReceived_(chunk);
    }
    void ReportPortLost() const {
        if (onPortLost_)
            onPortLost_();
    }

private:
    DataReceivedHandler onDataReceived_;
    PortLostHandler onPortLost_;
};

} // namespace veltrano

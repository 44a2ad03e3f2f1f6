#pragma once

#include "cli/Transaction.h"
#include "serial/QtComm.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

namespace veltrano::cli {

// The port could not be opened (missing, busy, not a serial device).
class PortError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The port went away while it was open: the adapter unplugged, the virtual sensor stopped.
class PortLost : public PortError {
public:
    PortLost() : PortError("the port was lost") {}
};

// The line to the sensor over the window's own serial port (QtComm), with the same line
// settings, but taking bytes as they arrive: one transaction at a time, each ending as soon as
// its reply is whole. Waits run the Qt event loop; an interrupt ends any of them with
// Interruption.
class SerialLine : public Line {
public:
    using Clock = std::chrono::steady_clock;

    // `timeout`: how long a reply may still take once the request and the reply could have
    // crossed the line; after that the reply's deadline has passed. `trace`, when given, gets
    // every frame sent and received as the window's log shows it.
    SerialLine(std::string port, int baudRate, std::chrono::milliseconds timeout,
               std::ostream* trace);
    ~SerialLine() override;

    // Throws PortError.
    void Open();
    bool IsOpen() const { return comm_.IsOpen(); }
    // Opens a lost port again by its name, which may now stand for another device (the
    // adapter plugged in again, the virtual sensor restarted); false while it cannot be.
    bool TryReopen();

    // Throws PortLost when the port is gone or goes while the reply is awaited.
    std::optional<TMybuf> Exchange(const TMybuf& frame, const ExpectedReply& expected) override;
    void Reopen(int baudRate) override;

    // How long a reply may take beyond its time on the line, from the next request on.
    void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    std::chrono::milliseconds Timeout() const { return timeout_; }
    // The time `bytes` take on the line at its rate.
    std::chrono::microseconds WireTime(std::size_t bytes) const;

    // Waits until then; what arrives meanwhile is kept as stray bytes, and a lost port is
    // noticed.
    void WaitUntil(Clock::time_point when);

private:
    void OnReceived(std::span<const std::uint8_t> bytes);
    void OnSilence();
    // Runs the event loop until `until`, or until something quits it.
    void RunUntil(Clock::time_point until);
    void Quit();
    // Bytes that came outside a transaction are logged as received and dropped.
    void DropStrayBytes();
    std::chrono::microseconds FrameSilence() const;

    QtComm comm_;
    std::string port_;
    int baudRate_;
    std::chrono::milliseconds timeout_;
    std::ostream* trace_;
    TMybuf received_;
    // While a transaction waits for its reply.
    const ExpectedReply* expected_ = nullptr;
    QTimer silence_;
    QEventLoop* running_ = nullptr;
    bool lost_ = false;
};

} // namespace veltrano::cli

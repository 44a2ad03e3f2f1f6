#pragma once

#include "cli/SensorClient.h"
#include "serial/QtComm.h"

#include <QEventLoop>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

namespace veltrano::cli {

// The port could not be opened (missing, busy, not a serial device).
class PortError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The line to the sensor over the window's own serial port (QtComm): the same line settings
// and the same 300 ms silence that ends a chunk. Waits run the Qt event loop.
class SerialLine : public Line {
public:
    // `timeout`: how long a reply may still take once the request and the longest reply
    // could have crossed the line and the silence has passed. `trace`, when given, gets every
    // frame sent and received as the window's log shows it.
    SerialLine(std::chrono::milliseconds timeout, std::ostream* trace);

    void Open(const std::string& port, int baudRate);

    std::optional<TMybuf> Exchange(const TMybuf& frame, std::size_t longestReply) override;
    void Reopen(int baudRate) override;

private:
    QtComm comm_;
    std::string port_;
    int baudRate_ = 0;
    std::chrono::milliseconds timeout_;
    std::ostream* trace_;
    std::optional<TMybuf> reply_;
    // The wait in progress, ended by the first chunk.
    QEventLoop* waiting_ = nullptr;
};

} // namespace veltrano::cli

#include "cli/SerialLine.h"

#include "cli/Interrupt.h"
#include "shell/TrafficLog.h"

#include <QTimer>

#include <chrono>
#include <thread>

namespace veltrano::cli {

namespace {

// Eight data bits, a start and a stop bit.
constexpr int kBitsPerByte = 10;
// Some adapters lose the first bytes written right after the port opens.
constexpr std::chrono::milliseconds kSettleTime{10};
// How often a wait looks whether the user has asked to stop.
constexpr std::chrono::milliseconds kInterruptCheck{50};

std::chrono::milliseconds WireTime(std::size_t bytes, int baudRate) {
    return std::chrono::milliseconds(
        (static_cast<long long>(bytes) * kBitsPerByte * 1000 + baudRate - 1) / baudRate);
}

} // namespace

SerialLine::SerialLine(std::chrono::milliseconds timeout, std::ostream* trace)
    : timeout_(timeout), trace_(trace) {
    comm_.SetOnDataReceived([this](std::span<const std::uint8_t> chunk) {
        if (trace_ != nullptr)
            *trace_ << FormatLogLine(kReceivedPrefix, chunk) << std::endl;
        if (reply_)
            return;
        reply_ = TMybuf(chunk.begin(), chunk.end());
        if (waiting_ != nullptr)
            waiting_->quit();
    });
}

void SerialLine::Open(const std::string& port, int baudRate) {
    port_ = port;
    baudRate_ = baudRate;
    comm_.SetPortName(port);
    comm_.SetBaudRate(baudRate);
    try {
        comm_.Open();
    } catch (const CommError&) {
        throw PortError("cannot open the port: " + comm_.LastErrorText());
    }
}

void SerialLine::Reopen(int baudRate) {
    comm_.Close();
    Open(port_, baudRate);
    std::this_thread::sleep_for(kSettleTime);
}

std::optional<TMybuf> SerialLine::Exchange(const TMybuf& frame, std::size_t longestReply) {
    reply_.reset();
    if (trace_ != nullptr)
        *trace_ << FormatLogLine(kSentPrefix, frame) << std::endl;
    comm_.Write(frame);

    const auto limit = WireTime(frame.size() + longestReply, baudRate_) +
                       std::chrono::milliseconds(TComm::kSilenceMs) + timeout_;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (Interrupted() || !comm_.IsOpen())
            loop.quit();
    });
    deadline.start(limit);
    watch.start(kInterruptCheck);
    waiting_ = &loop;
    loop.exec();
    waiting_ = nullptr;
    return reply_;
}

} // namespace veltrano::cli

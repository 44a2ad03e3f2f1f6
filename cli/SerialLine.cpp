#include "cli/SerialLine.h"

#include "cli/Interrupt.h"
#include "shell/TrafficLog.h"

#include <QCoreApplication>

#include <algorithm>
#include <thread>

namespace veltrano::cli {

namespace {

// Eight data bits, a start and a stop bit.
constexpr int kBitsPerByte = 10;
// Modbus-RTU ends a frame after 3.5 characters of silence, counted at 11 bits a character,
// and at 1.75 ms above 19200 bit/s.
constexpr long long kFrameGapBitsTimesTen = 35 * 11;
constexpr std::chrono::microseconds kFastLineFrameGap{1750};
constexpr int kFastLineRate = 19200;
// A host does not see a byte the moment it arrives: USB adapters hand bytes on in packets up to
// 16 ms apart, and a busy machine wakes late. A shorter silence would cut a reply in two.
constexpr std::chrono::microseconds kShortestFrameGap{20'000};
// Some adapters lose the first bytes written right after the port opens.
constexpr std::chrono::milliseconds kSettleTime{10};
// How often a wait looks whether the user has asked to stop.
constexpr std::chrono::milliseconds kInterruptCheck{20};

std::chrono::microseconds WireTime(std::size_t bytes, int baudRate) {
    return std::chrono::microseconds(static_cast<long long>(bytes) * kBitsPerByte * 1'000'000 /
                                     baudRate);
}

} // namespace

SerialLine::SerialLine(std::string port, int baudRate, std::chrono::milliseconds timeout,
                       std::ostream* trace)
    : port_(std::move(port)), baudRate_(baudRate), timeout_(timeout), trace_(trace) {
    comm_.SetDelivery(QtComm::Delivery::AsReceived);
    comm_.SetOnDataReceived([this](std::span<const std::uint8_t> bytes) { OnReceived(bytes); });
    comm_.SetOnPortLost([this] {
        lost_ = true;
        Quit();
    });
    silence_.setSingleShot(true);
    silence_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&silence_, &QTimer::timeout, &silence_, [this] { OnSilence(); });
}

SerialLine::~SerialLine() {
    DropStrayBytes();
}

void SerialLine::Open() {
    comm_.SetPortName(port_);
    comm_.SetBaudRate(baudRate_);
    try {
        comm_.Open();
    } catch (const CommError&) {
        throw PortError("cannot open the port: " + comm_.LastErrorText());
    }
    lost_ = false;
    received_.clear();
}

bool SerialLine::TryReopen() {
    if (comm_.IsOpen())
        return true;
    try {
        Open();
    } catch (const PortError&) {
        return false;
    }
    std::this_thread::sleep_for(kSettleTime);
    return true;
}

void SerialLine::Reopen(int baudRate) {
    comm_.Close();
    baudRate_ = baudRate;
    Open();
    std::this_thread::sleep_for(kSettleTime);
}

void SerialLine::OnReceived(std::span<const std::uint8_t> bytes) {
    received_.insert(received_.end(), bytes.begin(), bytes.end());
    if (expected_ == nullptr)
        return;
    if (expected_->IsWhole(received_))
        Quit();
    else if (expected_->IsBeginning(received_))
        silence_.stop(); // more is on its way, however long the line pauses
    else
        silence_.start(std::chrono::ceil<std::chrono::milliseconds>(FrameSilence()));
}

// The silence counts from the last byte taken in. A process that woke late finds the timer and
// bytes that came meanwhile ready together: those bytes are taken in first, and only a line
// that is silent still ends the frame.
void SerialLine::OnSilence() {
    const std::size_t before = received_.size();
    QCoreApplication::processEvents();
    if (received_.size() == before)
        Quit();
}

std::chrono::microseconds SerialLine::FrameSilence() const {
    const auto standard =
        baudRate_ > kFastLineRate
            ? kFastLineFrameGap
            : std::chrono::microseconds(kFrameGapBitsTimesTen * 100'000 / baudRate_);
    return std::max(standard, kShortestFrameGap);
}

void SerialLine::Quit() {
    if (running_ != nullptr)
        running_->quit();
}

void SerialLine::RunUntil(Clock::time_point until) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
    if (left.count() > 0 && !Interrupted()) {
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.setTimerType(Qt::PreciseTimer);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &loop, [&loop] {
            if (Interrupted())
                loop.quit();
        });
        deadline.start(left);
        watch.start(kInterruptCheck);
        running_ = &loop;
        loop.exec();
        running_ = nullptr;
    }
    if (Interrupted())
        throw Interruption();
}

std::chrono::microseconds SerialLine::WireTime(std::size_t bytes) const {
    return cli::WireTime(bytes, baudRate_);
}

void SerialLine::WaitUntil(Clock::time_point when) {
    RunUntil(when);
}

void SerialLine::DropStrayBytes() {
    if (!received_.empty() && trace_ != nullptr)
        *trace_ << FormatLogLine(kReceivedPrefix, received_) << std::endl;
    received_.clear();
}

// One transaction at a time: what came after the last one's deadline is dropped before the
// request goes out, so a late reply is never taken for this request's.
std::optional<TMybuf> SerialLine::Exchange(const TMybuf& frame, const ExpectedReply& expected) {
    // Bytes the system holds but the event loop has not taken in yet are stray bytes too.
    QCoreApplication::processEvents();
    DropStrayBytes();
    if (lost_ || !comm_.IsOpen())
        throw PortLost();

    if (trace_ != nullptr)
        *trace_ << FormatLogLine(kSentPrefix, frame) << std::endl;
    comm_.Write(frame);
    const auto deadline =
        Clock::now() + cli::WireTime(frame.size() + expected.Length(), baudRate_) + timeout_;
    expected_ = &expected;
    try {
        RunUntil(deadline);
    } catch (const Interruption&) {
        expected_ = nullptr;
        throw;
    }
    expected_ = nullptr;
    silence_.stop();

    TMybuf reply = std::exchange(received_, {});
    if (!reply.empty() && trace_ != nullptr)
        *trace_ << FormatLogLine(kReceivedPrefix, reply) << std::endl;
    if (lost_)
        throw PortLost();
    if (reply.empty())
        return std::nullopt;
    return reply;
}

} // namespace veltrano::cli

#include "serial/QtComm.h"

#include "serial/VirtualPorts.h"

#include <QByteArray>
#include <QMetaObject>
#include <QScopedValueRollback>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <thread>
#include <utility>

namespace veltrano {

namespace {

constexpr qint64 kSilenceNs = qint64{TComm::kSilenceMs} * 1'000'000;
// The event loop wakes timers only to the millisecond, late rather than early. The timer is set
// this much short of the silence, and the rest is waited out to the microsecond.
constexpr int kTimerLeadMs = 1;
constexpr qint64 kLongestFineWaitNs = 2'000'000;

// A device that was unplugged (or a pty whose other side closed) keeps the read notifier
// firing with these errors for ever; the only way out is to give the port up.
bool IsFatal(QSerialPort::SerialPortError error) {
    switch (error) {
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::PermissionError:
    case QSerialPort::DeviceNotFoundError:
        return true;
    default:
        return false;
    }
}

QString DeviceFor(const std::string& portName) {
    const QString name = QString::fromStdString(portName);
    return ResolveVirtualPort(name).value_or(name);
}

} // namespace

QtComm::QtComm(QObject* parent) : QObject(parent) {
    silence_.setSingleShot(true);
    silence_.setTimerType(Qt::PreciseTimer);
    connect(&silence_, &QTimer::timeout, this, &QtComm::OnSilence);
    connect(&port_, &QSerialPort::readyRead, this, &QtComm::OnReadyRead);
    connect(&port_, &QSerialPort::errorOccurred, this, &QtComm::OnError);
}

QtComm::~QtComm() {
    Close();
}

void QtComm::SetPortName(std::string name) {
    portName_ = std::move(name);
}

void QtComm::SetBaudRate(int rate) {
    baudRate_ = rate;
    if (port_.isOpen())
        port_.setBaudRate(rate);
}

void QtComm::Open() {
    if (port_.isOpen())
        throw CommError(kPortAlreadyOpenText);
    const QString device = DeviceFor(portName_);
    port_.setPortName(device);
    ApplyLineSettings();
    if (!port_.open(QIODevice::ReadWrite))
        throw CommError(kPortOpenFailedText);
    // Adapters without modem lines (and ptys) refuse these; the port works all the same.
    port_.setDataTerminalReady(true);
    port_.setRequestToSend(true);
    pending_.clear();
    lossQueued_ = false;
    ++session_;
}

void QtComm::ApplyLineSettings() {
    port_.setBaudRate(baudRate_);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
}

void QtComm::Close() {
    if (!port_.isOpen())
        return;
    // Closing a device that has gone raises errors of its own; they must not count as a loss.
    {
        const QScopedValueRollback closing(closing_, true);
        port_.close();
    }
    silence_.stop();
    pending_.clear();
    lossQueued_ = false;
    ++session_;
}

bool QtComm::IsOpen() const {
    return port_.isOpen();
}

void QtComm::Write(std::span<const std::uint8_t> block) {
    if (!port_.isOpen() || block.empty())
        return;
    port_.write(reinterpret_cast<const char*>(block.data()), static_cast<qint64>(block.size()));
}

TMybuf QtComm::TakeInput() {
    if (!port_.isOpen())
        return {};
    const QByteArray unread = port_.readAll();
    pending_.insert(pending_.end(), unread.begin(), unread.end());
    silence_.stop();
    return std::exchange(pending_, {});
}

std::string QtComm::LastErrorText() const {
    return port_.errorString().toStdString();
}

void QtComm::OnReadyRead() {
    const QByteArray received = port_.readAll();
    if (delivery_ == Delivery::AsReceived) {
        DeliverChunk({reinterpret_cast<const std::uint8_t*>(received.constData()),
                      static_cast<std::size_t>(received.size())});
        return;
    }
    pending_.insert(pending_.end(), received.begin(), received.end());
    lastByte_.start();
    DeliverPending(kChunkBytes);
    if (pending_.empty())
        silence_.stop();
    else
        silence_.start(kSilenceMs - kTimerLeadMs);
}

// The silence counts from the last byte, and a chunk ends only after *more* than 300 ms of
// it. The last fraction of a millisecond is slept on this thread, then the device is asked
// once more: a byte that came meanwhile belongs to the chunk and the silence starts again.
void QtComm::OnSilence() {
    const qint64 left = kSilenceNs - lastByte_.nsecsElapsed();
    if (left > kLongestFineWaitNs) {
        silence_.start(static_cast<int>(left / 1'000'000) - kTimerLeadMs);
        return;
    }
    if (left >= 0)
        std::this_thread::sleep_for(std::chrono::nanoseconds(left + 1'000));
    if (port_.waitForReadyRead(0)) {
        // Its readyRead has normally taken the bytes and started the silence over already.
        if (port_.bytesAvailable() > 0)
            OnReadyRead();
        return;
    }
    DeliverPending(1);
}

// Each chunk leaves pending_ before it is delivered: the receiver may close the port (which
// empties pending_) or run a modal box whose event loop reads more bytes into pending_.
void QtComm::DeliverPending(std::size_t atLeast) {
    while (!pending_.empty() && pending_.size() >= atLeast) {
        const auto end =
            pending_.begin() + static_cast<std::ptrdiff_t>(std::min(pending_.size(), kChunkBytes));
        const TMybuf chunk(pending_.begin(), end);
        pending_.erase(pending_.begin(), end);
        DeliverChunk(chunk);
    }
}

void QtComm::OnError(QSerialPort::SerialPortError error) {
    if (closing_ || lossQueued_ || !port_.isOpen() || !IsFatal(error))
        return;
    // Closing from inside QSerialPort's own notification would pull its notifier away under
    // it, so the port is given up on the next turn of the event loop.
    lossQueued_ = true;
    QMetaObject::invokeMethod(
        this, [this, session = session_] { EndLostPort(session); }, Qt::QueuedConnection);
}

void QtComm::EndLostPort(unsigned session) {
    // The user may have closed (and even reopened) the port in the meantime.
    if (session != session_ || !port_.isOpen())
        return;
    // A sensor unplugged right after it answered: its reply was read but the silence that
    // would end the chunk never came. It is delivered like any other chunk before the loss.
    const QByteArray unread = port_.readAll();
    pending_.insert(pending_.end(), unread.begin(), unread.end());
    silence_.stop();
    DeliverPending(1);
    // The receiver may have closed the port itself.
    if (session != session_ || !port_.isOpen())
        return;
    Close();
    ReportPortLost();
}

} // namespace veltrano

#pragma once

#include "link/Com_Unit.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>
#include <QTimer>

#include <string>

namespace veltrano {

// The serial port Comm1 over QSerialPort. Received bytes are collected into chunks by the
// silence rule of TComm; a device that disappears while open closes the port and is reported
// once through the port-lost handler.
class QtComm : public QObject, public TComm {
    Q_OBJECT

public:
    explicit QtComm(QObject* parent = nullptr);
    ~QtComm() override;

    void SetPortName(std::string name) override;
    void SetBaudRate(int rate) override;
    int BaudRate() const override { return baudRate_; }
    void Open() override;
    void Close() override;
    bool IsOpen() const override;
    void Write(std::span<const std::uint8_t> block) override;
    TMybuf TakeInput() override;

    // Why the last open failed, in the system's words ("Permission denied", ...).
    std::string LastErrorText() const;

    // How received bytes are handed on: in chunks cut by the silence rule of TComm, as the
    // window takes them, or as they arrive, for a master that frames each reply by its length.
    enum class Delivery { Chunks, AsReceived };
    void SetDelivery(Delivery delivery) { delivery_ = delivery; }

private:
    void ApplyLineSettings();
    void OnReadyRead();
    void OnSilence();
    void DeliverPending(std::size_t atLeast);
    void OnError(QSerialPort::SerialPortError error);
    void EndLostPort(unsigned session);

    QSerialPort port_;
    QTimer silence_;
    QElapsedTimer lastByte_;
    std::string portName_;
    int baudRate_ = 9600;
    Delivery delivery_ = Delivery::Chunks;
    TMybuf pending_;
    // Counts opens and closes, so that a loss noticed for one opening cannot close the next.
    unsigned session_ = 0;
    bool lossQueued_ = false;
    bool closing_ = false;
};

} // namespace veltrano

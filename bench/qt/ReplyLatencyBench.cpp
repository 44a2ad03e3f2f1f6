// From a request written to the line to its reply handed to the window, against the virtual
// sensor at 9600 bit/s, beside a raw client on the same pseudo-terminal that reads the reply as
// soon as its last byte is there. The tool must add the chunk rule's 300 ms of silence and as
// little else as it can.
#include "serial/QtComm.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

namespace {

using namespace veltrano;

const TMybuf kVersionRead = {0x01, 0x03, 0x00, 0xFF, 0x00, 0x01, 0xB4, 0x3A};
constexpr std::size_t kVersionReplySize = 7;

// sensor-sim with a frozen car on a pty of its own; the device path is its first line out.
class Sensor {
public:
    Sensor() {
        process_.start(QStringLiteral(SENSOR_SIM_PATH),
                       {QStringLiteral("--frozen"), QStringLiteral("--dir"), dir_.path(),
                        QStringLiteral("--name"), QStringLiteral("ttyBench")});
        process_.waitForStarted();
        while (!process_.canReadLine() && process_.waitForReadyRead(5000)) {
        }
        device_ = QString::fromUtf8(process_.readLine()).trimmed();
    }
    ~Sensor() {
        process_.terminate();
        process_.waitForFinished(3000);
    }
    const QString& Device() const { return device_; }

private:
    QTemporaryDir dir_;
    QProcess process_;
    QString device_;
};

double RawClientMilliseconds(const QString& device) {
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    termios line{};
    ::tcgetattr(fd, &line);
    ::cfmakeraw(&line);
    ::cfsetispeed(&line, B9600);
    ::cfsetospeed(&line, B9600);
    ::tcsetattr(fd, TCSANOW, &line);

    QElapsedTimer clock;
    clock.start();
    [[maybe_unused]] const auto sent = ::write(fd, kVersionRead.data(), kVersionRead.size());
    std::size_t received = 0;
    std::uint8_t buffer[64];
    while (received < kVersionReplySize) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 2000) <= 0)
            break;
        const auto count = ::read(fd, buffer, sizeof buffer);
        if (count <= 0)
            break;
        received += static_cast<std::size_t>(count);
    }
    const double elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    ::close(fd);
    return elapsed;
}

double ToolMilliseconds(QtComm& comm) {
    QEventLoop loop;
    QElapsedTimer clock;
    double elapsed = 0;
    comm.SetOnDataReceived([&](std::span<const std::uint8_t>) {
        elapsed = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        loop.quit();
    });
    QTimer::singleShot(3000, &loop, &QEventLoop::quit);
    clock.start();
    comm.Write(kVersionRead);
    loop.exec();
    return elapsed;
}

void BM_RequestToDispatchedReply(benchmark::State& state) {
    Sensor sensor;
    double raw = 0;
    double tool = 0;
    for (auto _ : state) {
        raw += RawClientMilliseconds(sensor.Device());
        QtComm comm;
        comm.SetPortName(sensor.Device().toStdString());
        comm.SetBaudRate(9600);
        comm.Open();
        tool += ToolMilliseconds(comm);
    }
    const auto rounds = static_cast<double>(state.iterations());
    state.counters["reference_ms"] = raw / rounds;
    state.counters["tool_ms"] = tool / rounds;
    state.counters["over_silence_ms"] = (tool - raw) / rounds - TComm::kSilenceMs;
    state.counters["overhead_pct"] =
        100 * ((tool - raw) / rounds - TComm::kSilenceMs) / (raw / rounds + TComm::kSilenceMs);
}
BENCHMARK(BM_RequestToDispatchedReply)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

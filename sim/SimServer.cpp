#include "sim/SimServer.h"

#include "sim/BaudCodes.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <ostream>
#include <system_error>

namespace sensorsim {

namespace {

using std::chrono::milliseconds;

// How often the car moves on while nobody asks.
constexpr milliseconds kCarTick{100};

// Modbus-RTU ends a frame after 3.5 characters of silence (11 bits each, 1.75 ms at most
// above 19200 bit/s). A pty has no real line timing and a busy host easily delays a byte by
// a few milliseconds, so the gap is never taken shorter than this.
constexpr milliseconds kMinSilenceGap{10};

timespec ToTimespec(std::chrono::nanoseconds span) {
    span = std::max(span, std::chrono::nanoseconds(0));
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span);
    return {static_cast<time_t>(seconds.count()), static_cast<long>((span - seconds).count())};
}

} // namespace

SimServer::SimServer(PseudoTerminal& line, SensorRegisters& registers, Car& car,
                     FaultInjector& faults, ServerSettings settings)
    : line_(line), registers_(registers), car_(car), faults_(faults), settings_(settings),
      slave_(registers), lastByte_(Clock::now()), lastAdvance_(lastByte_) {
    car_.Advance(milliseconds(0), registers_.Plan());
    registers_.SetReadings(car_.Readings());
}

void SimServer::Run(const std::atomic<bool>& stop, const sigset_t& waitMask) {
    while (!stop) {
        const auto now = Clock::now();
        pollfd fd{line_.MasterFd(), POLLIN, 0};
        const timespec timeout = ToTimespec(NextWakeUp(now) - now);
        const int ready = ppoll(&fd, 1, &timeout, &waitMask);
        if (ready < 0 && errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "ppoll");

        const auto after = Clock::now();
        if (ready > 0 && (fd.revents & POLLIN))
            Receive(after);
        if (framer_.HasPendingBytes() && after - lastByte_ >= SilenceGap()) {
            if (auto frame = framer_.TakeAtSilence())
                Serve(*frame, after);
        }
        SendDue(after);
        if (after - lastAdvance_ >= kCarTick)
            AdvanceCar(after);
        if (ready > 0 && (fd.revents & (POLLHUP | POLLERR)) && !(fd.revents & POLLIN))
            usleep(10000); // cannot happen while the slave is held open; never spin anyway
    }
}

void SimServer::Receive(Clock::time_point now) {
    std::array<std::uint8_t, 512> buffer{};
    while (true) {
        const ssize_t count = read(line_.MasterFd(), buffer.data(), buffer.size());
        if (count <= 0)
            break;
        const veltrano::TMybuf bytes(buffer.begin(), buffer.begin() + count);
        lastByte_ = now;
        // At another rate than the sensor's the bytes would arrive as garbage: drop them.
        if (line_.LineRate() != BaudRateOfCode(registers_.Line().baudCode)) {
            Trace("dropped at a foreign rate", bytes);
            framer_.Clear();
            continue;
        }
        Trace("rx", bytes);
        framer_.Push(bytes);
    }
    while (auto frame = framer_.NextFrame())
        Serve(*frame, now);
}

void SimServer::Serve(const veltrano::TMybuf& frame, Clock::time_point now) {
    if (!slave_.Accepts(frame))
        return;
    // The line is half duplex: while its reply is still on the way the sensor does not listen,
    // so a master that asks faster than the sensor answers gets no backlog of late replies.
    if (!outbox_.empty()) {
        Trace("ignored while answering", frame);
        return;
    }
    AdvanceCar(now);
    const bool faulty = faults_.TakeTurn();
    const Execution execution = faulty && faults_.Kind() == FaultKind::Exception
                                    ? Execution::DeviceFailure
                                    : Execution::Normal;
    SlaveResponse response = slave_.Handle(frame, execution);
    auto chunks = faults_.Shape(std::move(response.reply), faulty, settings_.turnaround);
    if (chunks.empty()) {
        if (response.lineChange)
            registers_.ApplyLine(*response.lineChange);
        return;
    }
    // Each pause counts from the write before it, the first from the request.
    Clock::time_point at = now;
    for (TimedChunk& chunk : chunks) {
        at += chunk.pause;
        outbox_.push_back({at, std::move(chunk.bytes), std::nullopt});
    }
    outbox_.back().lineChange = response.lineChange;
}

void SimServer::SendDue(Clock::time_point now) {
    while (!outbox_.empty() && outbox_.front().due <= now) {
        Outgoing out = std::move(outbox_.front());
        outbox_.pop_front();
        Trace("tx", out.bytes);
        // One write per reply; a full queue means nobody is listening, and the reply is lost
        // as on a real line.
        const ssize_t written = write(line_.MasterFd(), out.bytes.data(), out.bytes.size());
        if (written != static_cast<ssize_t>(out.bytes.size()))
            Trace("lost", out.bytes);
        if (out.lineChange)
            registers_.ApplyLine(*out.lineChange);
    }
}

void SimServer::AdvanceCar(Clock::time_point now) {
    const auto elapsed = std::chrono::duration_cast<milliseconds>(now - lastAdvance_);
    if (elapsed.count() <= 0)
        return;
    lastAdvance_ += elapsed;
    car_.Advance(elapsed, registers_.Plan());
    registers_.SetReadings(car_.Readings());
}

SimServer::Clock::duration SimServer::SilenceGap() const {
    const int rate = BaudRateOfCode(registers_.Line().baudCode).value_or(9600);
    const auto charTimes = std::chrono::microseconds(3'500'000LL * 11 / rate);
    return std::max<Clock::duration>(charTimes, kMinSilenceGap);
}

SimServer::Clock::time_point SimServer::NextWakeUp(Clock::time_point now) const {
    Clock::time_point wake = std::max(now, lastAdvance_ + kCarTick);
    if (framer_.HasPendingBytes())
        wake = std::min(wake, lastByte_ + SilenceGap());
    if (!outbox_.empty())
        wake = std::min(wake, outbox_.front().due);
    return std::max(wake, now);
}

void SimServer::Trace(const char* direction, const veltrano::TMybuf& bytes) const {
    if (!settings_.trace)
        return;
    *settings_.trace << direction << ':';
    for (std::uint8_t byte : bytes) {
        std::array<char, 4> hex{};
        std::snprintf(hex.data(), hex.size(), " %02X", byte);
        *settings_.trace << hex.data();
    }
    *settings_.trace << std::endl;
}

} // namespace sensorsim

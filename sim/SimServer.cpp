#include "sim/SimServer.h"

#include "sim/BaudCodes.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <ostream>
#include <system_error>
#include <utility>

namespace sensorsim {

namespace {

using std::chrono::milliseconds;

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

SimServer::SimServer(PseudoTerminal& line, std::vector<BusSensor> sensors, FaultInjector& faults,
                     ServerSettings settings)
    : line_(line), faults_(faults), settings_(settings), bus_(std::move(sensors), Clock::now()),
      lastByte_(Clock::now()), wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    if (!wake_.IsValid())
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

SimServer::SimServer(PseudoTerminal& line, SensorRegisters& registers, Car& car,
                     FaultInjector& faults, ServerSettings settings)
    : SimServer(line, {{registers, car}}, faults, settings) {}

void SimServer::Stop() {
    stopRequested_ = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(wake_.Get(), &one, sizeof one);
}

void SimServer::Run(const std::atomic<bool>& stop, const sigset_t& waitMask) {
    while (!stop && !stopRequested_) {
        std::array<pollfd, 2> fds{{{line_.MasterFd(), POLLIN, 0}, {wake_.Get(), POLLIN, 0}}};
        const auto wakeUp = NextWakeUp();
        timespec timeout{};
        if (wakeUp)
            timeout = ToTimespec(*wakeUp - Clock::now());
        const int ready = ppoll(fds.data(), fds.size(), wakeUp ? &timeout : nullptr, &waitMask);
        if (ready < 0 && errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "ppoll");

        const auto after = Clock::now();
        const short events = ready > 0 ? fds[0].revents : 0;
        if (events & POLLIN)
            Receive(after);
        if (framer_.HasPendingBytes() && after - lastByte_ >= SilenceGap()) {
            if (auto frame = framer_.TakeAtSilence())
                Serve(*frame, after);
        }
        SendDue(after);
        if ((events & (POLLHUP | POLLERR)) && !(events & POLLIN))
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
        // At another rate than the line's the bytes would arrive as garbage: drop them.
        if (line_.LineRate() != BaudRateOfCode(bus_.BaudCode())) {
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
    const auto sensor = bus_.Addressee(frame);
    if (!sensor)
        return;
    // The line is half duplex: while a reply is still on the way no sensor listens, so a
    // master that asks faster than the sensors answer gets no backlog of late replies.
    if (!outbox_.empty()) {
        Trace("ignored while answering", frame);
        return;
    }
    const bool faulty = faults_.TakeTurn();
    Execution execution = Execution::Normal;
    if (faulty && faults_.Kind() == FaultKind::Exception)
        execution = Execution::DeviceFailure;
    else if (faulty && faults_.Kind() == FaultKind::LostWrites)
        execution = Execution::WritesLost;
    SlaveResponse response = bus_.Handle(*sensor, frame, execution, now);
    std::optional<LineChange> lineChange;
    if (response.lineChange)
        lineChange = LineChange{*sensor, *response.lineChange};
    auto chunks = faults_.Shape(std::move(response.reply), faulty, settings_.turnaround);
    if (chunks.empty()) {
        if (lineChange)
            bus_.Apply(*lineChange);
        return;
    }
    // Each pause counts from the write before it, the first from the request.
    Clock::time_point at = now;
    if (settings_.paced)
        at += static_cast<long long>(frame.size()) * CharacterTime();
    for (TimedChunk& chunk : chunks) {
        at += chunk.pause;
        if (!settings_.paced) {
            outbox_.push_back({at, std::move(chunk.bytes), std::nullopt});
            continue;
        }
        // Each byte is written when it would have arrived whole at the far end.
        for (const std::uint8_t byte : chunk.bytes) {
            at += CharacterTime();
            outbox_.push_back({at, {byte}, std::nullopt});
        }
    }
    outbox_.back().lineChange = lineChange;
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
            bus_.Apply(*out.lineChange);
    }
}

SimServer::Clock::duration SimServer::SilenceGap() const {
    const int rate = BaudRateOfCode(bus_.BaudCode()).value_or(9600);
    const auto charTimes = std::chrono::microseconds(3'500'000LL * 11 / rate);
    return std::max<Clock::duration>(charTimes, kMinSilenceGap);
}

SimServer::Clock::duration SimServer::CharacterTime() const {
    constexpr long long kBitsPerCharacter = 10;
    const int rate = BaudRateOfCode(bus_.BaudCode()).value_or(9600);
    return std::chrono::nanoseconds(kBitsPerCharacter * 1'000'000'000 / rate);
}

std::optional<SimServer::Clock::time_point> SimServer::NextWakeUp() const {
    std::optional<Clock::time_point> wake;
    if (framer_.HasPendingBytes())
        wake = lastByte_ + SilenceGap();
    if (!outbox_.empty())
        wake = wake ? std::min(*wake, outbox_.front().due) : outbox_.front().due;
    return wake;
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

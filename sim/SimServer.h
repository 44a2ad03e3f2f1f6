#pragma once

#include "link/Bytes.h"
#include "sim/Car.h"
#include "sim/Faults.h"
#include "sim/ModbusSlave.h"
#include "sim/PseudoTerminal.h"
#include "sim/RtuFramer.h"
#include "sim/SensorBus.h"
#include "sim/SensorRegisters.h"
#include "sim/UniqueFd.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <deque>
#include <iosfwd>
#include <optional>
#include <vector>

namespace sensorsim {

struct ServerSettings {
    std::chrono::milliseconds turnaround{5};
    std::ostream* trace = nullptr; // frames in and out, when set
    // The line's own timing, which a pty does not have: a request counts as received once its
    // bytes could have crossed the line, and a reply goes out a byte a character time apart.
    bool paced = false;
};

// The sensors on their line: reads requests from the pty, has the sensor they name answer
// and sends each reply whole, after the turnaround, as a single write. A car is worked out
// from the time passed whenever a request reads it, so an idle line sleeps until a request
// arrives. One frame at a time, whichever sensor it names: the line is half duplex.
class SimServer {
public:
    SimServer(PseudoTerminal& line, std::vector<BusSensor> sensors, FaultInjector& faults,
              ServerSettings settings);
    // A line with a single sensor.
    SimServer(PseudoTerminal& line, SensorRegisters& registers, Car& car, FaultInjector& faults,
              ServerSettings settings);

    // Serves until `stop` is set or Stop() is called. Signals that set `stop` should be
    // blocked by the caller: they are let through only while waiting, with `waitMask` in force,
    // so none is missed between the check and the wait.
    void Run(const std::atomic<bool>& stop, const sigset_t& waitMask);

    // Ends Run from another thread; it wakes the wait.
    void Stop();

private:
    using Clock = std::chrono::steady_clock;

    struct Outgoing {
        Clock::time_point due;
        veltrano::TMybuf bytes;
        std::optional<LineChange> lineChange; // applied once these bytes are written
    };

    void Receive(Clock::time_point now);
    void Serve(const veltrano::TMybuf& frame, Clock::time_point now);
    void SendDue(Clock::time_point now);
    Clock::duration SilenceGap() const;
    // Ten bits at the line's rate: a start bit, eight data bits, a stop bit.
    Clock::duration CharacterTime() const;
    // Nothing while there is nothing to do but wait for a request.
    std::optional<Clock::time_point> NextWakeUp() const;
    void Trace(const char* direction, const veltrano::TMybuf& bytes) const;

    PseudoTerminal& line_;
    FaultInjector& faults_;
    ServerSettings settings_;
    SensorBus bus_;
    RtuFramer framer_;
    std::deque<Outgoing> outbox_;
    Clock::time_point lastByte_;
    UniqueFd wake_;
    std::atomic<bool> stopRequested_ = false;
};

} // namespace sensorsim

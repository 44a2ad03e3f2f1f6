#pragma once

#include "link/Bytes.h"
#include "sim/Car.h"
#include "sim/Faults.h"
#include "sim/ModbusSlave.h"
#include "sim/PseudoTerminal.h"
#include "sim/RtuFramer.h"
#include "sim/SensorRegisters.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <deque>
#include <iosfwd>
#include <optional>

namespace sensorsim {

struct ServerSettings {
    std::chrono::milliseconds turnaround{5};
    std::ostream* trace = nullptr; // frames in and out, when set
};

// The sensor on its line: reads requests from the pty, keeps the car moving, answers through
// the Modbus slave and sends each reply whole, after the turnaround, as a single write.
class SimServer {
public:
    SimServer(PseudoTerminal& line, SensorRegisters& registers, Car& car, FaultInjector& faults,
              ServerSettings settings);

    // Serves until `stop` is set. Signals that set it should be blocked by the caller: they
    // are let through only while waiting, with `waitMask` in force, so none is missed between
    // the check and the wait. Another thread may set it too; the wait is never longer than
    // the car's tick.
    void Run(const std::atomic<bool>& stop, const sigset_t& waitMask);

private:
    using Clock = std::chrono::steady_clock;

    struct Outgoing {
        Clock::time_point due;
        veltrano::TMybuf bytes;
        std::optional<LineSettings> lineChange; // applied once these bytes are written
    };

    void Receive(Clock::time_point now);
    void Serve(const veltrano::TMybuf& frame, Clock::time_point now);
    void SendDue(Clock::time_point now);
    void AdvanceCar(Clock::time_point now);
    Clock::duration SilenceGap() const;
    Clock::time_point NextWakeUp(Clock::time_point now) const;
    void Trace(const char* direction, const veltrano::TMybuf& bytes) const;

    PseudoTerminal& line_;
    SensorRegisters& registers_;
    Car& car_;
    FaultInjector& faults_;
    ServerSettings settings_;
    ModbusSlave slave_;
    RtuFramer framer_;
    std::deque<Outgoing> outbox_;
    Clock::time_point lastByte_;
    Clock::time_point lastAdvance_;
};

} // namespace sensorsim

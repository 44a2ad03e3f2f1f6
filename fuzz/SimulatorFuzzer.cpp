// The sensor's side of the wire: whatever a master sends, the framer holds a bounded number of
// bytes and passes only CRC-valid frames, and every reply the slave gives is a CRC-valid
// frame from the sensor's address.
//
// Input: records of a control byte and a length byte, then that many line bytes. Bit 0 of the
// control byte ends the record with a silence on the line, bit 1 answers with a device failure.
#include "FuzzCheck.h"

#include "sim/ModbusSlave.h"
#include "sim/ParkedCar.h"
#include "sim/RtuCrc.h"
#include "sim/RtuFramer.h"
#include "sim/SensorRegisters.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace {

using veltrano::fuzz::Check;
using namespace sensorsim;

constexpr std::size_t kMaxRtuFrame = 256;

void Serve(ModbusSlave& slave, const veltrano::TMybuf& frame, Execution execution,
           std::uint8_t address) {
    Check(frame.size() <= kMaxRtuFrame && HasValidCrc(frame), "frames are whole and valid");
    const SlaveResponse response = slave.Handle(frame, execution);
    if (response.reply.empty())
        return;
    Check(HasValidCrc(response.reply), "every reply is CRC-valid");
    Check(response.reply.size() <= kMaxRtuFrame, "every reply fits an RTU frame");
    Check(response.reply[0] == address || response.reply[0] == 0,
          "replies come from the sensor's address or answer bus address 0");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SensorRegisters registers({1, 3}, 0x0102);
    ParkedCar car;
    car.Advance(std::chrono::milliseconds(0), registers.Plan());
    registers.SetReadings(car.Readings());
    ModbusSlave slave(registers);
    RtuFramer framer;

    std::span<const std::uint8_t> rest(data, size);
    while (rest.size() >= 2) {
        const std::uint8_t control = rest[0];
        const std::size_t length = std::min<std::size_t>(rest[1], rest.size() - 2);
        const auto bytes = rest.subspan(2, length);
        rest = rest.subspan(2 + length);

        const Execution execution =
            (control & 2) != 0 ? Execution::DeviceFailure : Execution::Normal;
        // The address the sensor has when the frame comes, before a write may move it.
        framer.Push(bytes);
        Check(framer.PendingBytes() <= RtuFramer::kMaxPendingBytes, "the framer is bounded");
        while (auto frame = framer.NextFrame())
            Serve(slave, *frame, execution, registers.Line().address);
        if ((control & 1) != 0)
            if (auto frame = framer.TakeAtSilence())
                Serve(slave, *frame, execution, registers.Line().address);
        // A line change takes effect once its acknowledgement is out.
        if ((control & 4) != 0)
            registers.ApplyLine({static_cast<std::uint8_t>(1 + control % 200), control % 8});
    }
    return 0;
}

// The sensor's side of the wire: whatever a master sends, the framer holds a bounded number of
// bytes and passes only CRC-valid frames, and every reply the slave gives is a whole frame
// answering the request: CRC-valid, from the sensor's address (or address 0 for a request to
// it), with the request's function, of the length that function's reply to that request has,
// repeating what it must of the request; or an exception reply of five bytes with a standard
// code. The CRCs are judged with the bitwise CRC, not with the simulator's own routine.
//
// Input: records of a control byte and a length byte, then that many line bytes. Bit 0 of the
// control byte ends the record with a silence on the line, bit 1 answers with a device failure.
#include "BitwiseCrc.h"
#include "FuzzCheck.h"

#include "sim/ModbusSlave.h"
#include "sim/ParkedCar.h"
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
using veltrano::fuzz::EndsInItsCrc;
using namespace sensorsim;

constexpr std::size_t kMaxRtuFrame = 256;
constexpr std::uint8_t kReadHolding = 0x03;
constexpr std::uint8_t kWriteSingle = 0x06;
constexpr std::uint8_t kWriteMultiple = 0x10;
constexpr std::uint8_t kExceptionFlag = 0x80;
constexpr std::uint8_t kDeviceFailure = 0x04;

std::size_t Word(const veltrano::TMybuf& frame, std::size_t at) {
    return std::size_t{frame[at]} << 8 | frame[at + 1];
}

void CheckNormalReply(const veltrano::TMybuf& request, const veltrano::TMybuf& reply) {
    switch (request[1]) {
    case kReadHolding: {
        const std::size_t quantity = Word(request, 4);
        Check(reply.size() == 5 + 2 * quantity, "a read's reply has two bytes a register");
        Check(reply[2] == 2 * quantity, "a read's reply counts its bytes");
        break;
    }
    case kWriteSingle:
        Check(reply == request, "a single write is acknowledged by its echo");
        break;
    case kWriteMultiple:
        Check(reply.size() == 8 && std::equal(reply.begin(), reply.begin() + 6, request.begin()),
              "a multiple write's acknowledgement repeats its register and quantity");
        break;
    default:
        Check(false, "only functions 03, 06 and 10 are answered normally");
    }
}

void Serve(ModbusSlave& slave, const veltrano::TMybuf& frame, Execution execution,
           std::uint8_t address) {
    Check(frame.size() <= kMaxRtuFrame && EndsInItsCrc(frame), "frames are whole and valid");
    const SlaveResponse response = slave.Handle(frame, execution);
    const veltrano::TMybuf& reply = response.reply;
    if (reply.empty())
        return;
    Check(reply.size() <= kMaxRtuFrame, "every reply fits an RTU frame");
    Check(EndsInItsCrc(reply), "every reply is CRC-valid");
    Check(frame[0] == address || frame[0] == 0, "only the sensor's address and 0 are answered");
    Check(reply[0] == frame[0], "a reply comes from the address asked");
    if (reply[1] == (frame[1] | kExceptionFlag)) {
        Check(reply.size() == 5, "an exception reply has five bytes");
        Check(reply[2] >= 1 && reply[2] <= kDeviceFailure, "an exception has a standard code");
        Check(execution != Execution::DeviceFailure || reply[2] == kDeviceFailure,
              "a failed device says so");
        return;
    }
    Check(reply[1] == frame[1], "a reply carries the function asked");
    Check(execution != Execution::DeviceFailure, "a failed device answers with an exception");
    CheckNormalReply(frame, reply);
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

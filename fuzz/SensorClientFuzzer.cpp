// veltrano-cli's transactions on any bytes a line can bring back. Input: the operation, the
// address asked, then one record a reply: a length byte and that many bytes (0xFF: no reply at
// all). The line hands a record on a byte at a time and ends the reply as the program's line
// does: as soon as the expected reply is whole, or else at the record's end, where the line
// falls silent or the deadline passes.
//
// Besides not crashing: every frame the program sends ends in its checksum; the line ends a
// reply early only on a whole frame; and an operation that succeeds took only whole replies,
// each from the address asked, with the function asked, of the length that function's reply
// to that request has, repeating what it must of the request, with a good checksum. These are
// judged here from the protocol's definition, with the bitwise CRC, not by the code under test.
#include "BitwiseCrc.h"
#include "FuzzCheck.h"

#include "cli/SensorClient.h"
#include "link/SensorRegisters.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

using veltrano::fuzz::Check;
using veltrano::fuzz::EndsInItsCrc;
using namespace veltrano;
using namespace veltrano::cli;

constexpr std::uint8_t kNoReply = 0xFF;
constexpr std::uint8_t kReadHolding = 0x03;
constexpr std::uint8_t kWriteSingle = 0x06;
constexpr std::uint8_t kWriteMultiple = 0x10;
constexpr std::uint8_t kExceptionFlag = 0x80;
constexpr std::size_t kExceptionLength = 5;

std::size_t Quantity(const TMybuf& request) {
    return std::size_t{request[4]} << 8 | request[5];
}

// The length of the normal reply to a request, by the protocol: a read answers with address,
// function, byte count, two bytes a register and the CRC; a write with eight bytes.
std::size_t ReplyLength(const TMybuf& request) {
    return request[1] == kReadHolding ? 5 + 2 * Quantity(request) : 8;
}

bool IsWholeFrame(const TMybuf& request, std::span<const std::uint8_t> bytes) {
    if (!EndsInItsCrc(bytes))
        return false;
    return (bytes.size() == kExceptionLength && (bytes[1] & kExceptionFlag) != 0) ||
           bytes.size() == ReplyLength(request);
}

struct Exchanged {
    TMybuf request;
    TMybuf reply;
};

class ScriptedLine : public Line {
public:
    explicit ScriptedLine(std::span<const std::uint8_t> script) : script_(script) {}

    std::optional<TMybuf> Exchange(const TMybuf& frame, const ExpectedReply& expected) override {
        Check(EndsInItsCrc(frame), "every frame sent ends in its checksum");
        if (script_.empty())
            return std::nullopt;
        const std::uint8_t length = script_[0];
        script_ = script_.subspan(1);
        if (length == kNoReply)
            return std::nullopt;
        const auto record = script_.first(std::min<std::size_t>(length, script_.size()));
        script_ = script_.subspan(record.size());
        TMybuf reply;
        for (const std::uint8_t byte : record) {
            reply.push_back(byte);
            if (expected.IsWhole(reply)) {
                Check(IsWholeFrame(frame, reply), "a reply ends early only when it is whole");
                Check(!expected.IsBeginning(reply), "a whole reply is no longer a beginning");
                break;
            }
            if (expected.IsBeginning(reply))
                Check(reply.size() < ReplyLength(frame) && reply[0] == frame[0] &&
                          (reply.size() < 2 || reply[1] == frame[1] ||
                           reply[1] == (frame[1] | kExceptionFlag)),
                      "only bytes that start as the reply or an exception are waited for");
        }
        exchanged.push_back({frame, reply});
        if (reply.empty())
            return std::nullopt;
        return reply;
    }
    void Reopen(int) override {}

    std::vector<Exchanged> exchanged;

private:
    std::span<const std::uint8_t> script_;
};

// What an operation that succeeded took.
void CheckTaken(const ScriptedLine& line) {
    for (const auto& [request, reply] : line.exchanged) {
        Check(reply.size() == ReplyLength(request), "a reply taken has its length");
        Check(EndsInItsCrc(reply), "a reply taken has a good checksum");
        Check(reply[0] == request[0], "a reply taken comes from the address asked");
        Check(reply[1] == request[1], "a reply taken carries the function asked");
        if (request[1] == kReadHolding)
            Check(reply[2] == 2 * Quantity(request), "a read's reply counts its registers");
        else if (request[1] == kWriteSingle)
            Check(reply == request, "a single write's acknowledgement is the request");
        else
            Check(request[1] == kWriteMultiple &&
                      std::equal(reply.begin(), reply.begin() + 6, request.begin()),
                  "a multiple write's acknowledgement repeats its register and quantity");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::uint8_t operation = data[0] % 7;
    const auto address = static_cast<std::uint8_t>(1 + data[1] % 0xF7);
    ScriptedLine line(std::span(data + 2, size - 2));
    SensorClient sensor(line, address);
    try {
        switch (operation) {
        case 0: {
            const std::string version = sensor.Version();
            Check(version.size() == 4, "a version is four hex digits");
            break;
        }
        case 1:
            sensor.Status();
            break;
        case 2: {
            const WorkingParameters parameters = sensor.Parameters();
            Check(parameters.thresholdMax >= -32768 && parameters.thresholdMax <= 65535,
                  "a threshold is one register");
            break;
        }
        case 3:
            sensor.QueryAddress();
            break;
        case 4: {
            const DeviceFloors floors = sensor.Floors();
            Check(floors.displayFloors.size() == floors.heights.size(),
                  "a height for every display floor");
            Check(floors.displayFloors.size() <= 100, "no more floors than a table holds");
            break;
        }
        case 5:
            sensor.SetAddress(static_cast<std::uint8_t>(address % 0xF7 + 1));
            break;
        default: {
            ParameterChanges changes;
            changes.thresholdMax = 30;
            sensor.Apply(changes);
            break;
        }
        }
        CheckTaken(line);
    } catch (const DeviceError&) {
        // Refused: no reply, an exception, or a reply that failed a check.
    }
    return 0;
}

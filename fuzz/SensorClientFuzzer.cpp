// veltrano-cli's judgement of the sensor's replies, on any bytes a line can bring back. Input:
// the operation, the address asked, then one record a reply: a length byte and that many bytes
// (0xFF: no reply at all). Besides not crashing: every frame the program sends ends in its
// checksum, and an operation that succeeds took only whole replies from the address asked,
// with a good checksum.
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

class ScriptedLine : public Line {
public:
    explicit ScriptedLine(std::span<const std::uint8_t> script) : script_(script) {}

    std::optional<TMybuf> Exchange(const TMybuf& frame, std::size_t) override {
        Check(EndsInItsCrc(frame), "every frame sent ends in its checksum");
        if (script_.empty())
            return std::nullopt;
        const std::uint8_t length = script_[0];
        script_ = script_.subspan(1);
        if (length == kNoReply)
            return std::nullopt;
        const std::size_t taken = std::min<std::size_t>(length, script_.size());
        TMybuf reply(script_.begin(), script_.begin() + static_cast<std::ptrdiff_t>(taken));
        script_ = script_.subspan(taken);
        replies.push_back(reply);
        return reply;
    }
    void Reopen(int) override {}

    std::vector<TMybuf> replies;

private:
    std::span<const std::uint8_t> script_;
};

void CheckTaken(const ScriptedLine& line, std::uint8_t address) {
    for (const TMybuf& reply : line.replies) {
        Check(EndsInItsCrc(reply), "a reply taken has a good checksum");
        Check(reply[0] == address, "a reply taken comes from the address asked");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    const std::uint8_t operation = data[0] % 6;
    const auto address = static_cast<std::uint8_t>(1 + data[1] % 0xF7);
    ScriptedLine line(std::span(data + 2, size - 2));
    SensorClient sensor(line, address);
    try {
        switch (operation) {
        case 0: {
            const std::string version = sensor.Version();
            Check(version.size() == 4, "a version is four hex digits");
            CheckTaken(line, address);
            break;
        }
        case 1:
            sensor.Status();
            CheckTaken(line, address);
            break;
        case 2: {
            const WorkingParameters parameters = sensor.Parameters();
            Check(parameters.thresholdMax >= -32768 && parameters.thresholdMax <= 65535,
                  "a threshold is one register");
            CheckTaken(line, address);
            break;
        }
        case 3:
            sensor.QueryAddress();
            CheckTaken(line, sensor::kAnyDevice);
            break;
        case 4: {
            const DeviceFloors floors = sensor.Floors();
            Check(floors.displayFloors.size() == floors.heights.size(),
                  "a height for every display floor");
            Check(floors.displayFloors.size() <= 255, "the count is the total's low byte");
            CheckTaken(line, address);
            break;
        }
        default: {
            ParameterChanges changes;
            changes.thresholdMax = 30;
            sensor.Apply(changes);
            CheckTaken(line, address);
            break;
        }
        }
    } catch (const DeviceError&) {
        // Refused: no reply, an exception, or a reply that failed a check.
    }
    return 0;
}

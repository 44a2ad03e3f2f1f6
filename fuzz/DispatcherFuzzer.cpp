// The reply path of the window: whatever arrives on the line, in whatever state the window is
// in, is logged once, counted at most once and never crashes the tool.
//
// Input: three state bytes, then chunks. A chunk is a length byte and that many bytes; the
// length byte 0xFF is followed by a big-endian 16-bit length (1 to 2048 are used). Unless the
// state leaves the line idle, each chunk finds a request on the line (of the recipe or a
// fixed-text one, as the state says) whose function it carries, so that every decoder is
// reached; a request the tool sends itself (a chained block) takes the line over.
#include "FuzzCheck.h"

#include "features/ServiceTool.h"
#include "support/Fakes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

namespace {

using veltrano::fuzz::Check;
using namespace veltrano;

// Every code the tool writes, plus what a user or a failed request can leave in Edit_CMD.
constexpr std::array<std::string_view, 26> kCommandCodes = {
    "",   "11", "12", "13", "14", "15", "18", "19", "20", "21",  "22",        "23", "24",
    "25", "26", "27", "28", "29", "30", "00", "ZZ", "1",  "123", "FFFFFFFFF", "-1", "0x"};

constexpr std::array<std::string_view, 8> kAddresses = {"01", "0a", " 0 1", "",
                                                        "1",  "FF", "０１", "00"};

constexpr std::array<std::string_view, 6> kTotals = {"3", "22", "100", "101", "x", ""};

std::size_t ReceivedLines(const TForm1& form) {
    const FrameLog& log = form.Memo_MSG.Log();
    std::size_t count = 0;
    for (std::size_t line = 0; line < log.Size(); ++line)
        count += log.Direction(line) == Traffic::Received ? 1 : 0;
    return count;
}

class Input {
public:
    explicit Input(std::span<const std::uint8_t> data) : data_(data) {}
    bool Empty() const { return data_.empty(); }
    std::uint8_t Byte() {
        if (data_.empty())
            return 0;
        const std::uint8_t byte = data_.front();
        data_ = data_.subspan(1);
        return byte;
    }
    std::span<const std::uint8_t> Bytes(std::size_t count) {
        count = std::min(count, data_.size());
        const auto taken = data_.first(count);
        data_ = data_.subspan(count);
        return taken;
    }

private:
    std::span<const std::uint8_t> data_;
};

// A floor table of a few floors, so that the download chain has something to send.
void GenerateTable(TForm1& form, std::uint8_t variant) {
    form.Get<Edit>("Edit63").SetText(std::to_string(-static_cast<int>(variant % 4)));
    form.Get<Edit>("Edit64").SetText(std::to_string(1 + variant % 7));
    form.Get<CheckBox>("CheckBox1").SetChecked((variant & 0x10) != 0);
    form.Get<CheckBox>("CheckBox2").SetChecked((variant & 0x20) != 0);
    form.RunEvent([&] { form.Get<Button>("Button21").Click(); });
}

// The function a request on the line asked for, to which the chunk may be the answer.
FunctionCode AskedBy(std::span<const std::uint8_t> chunk) {
    const std::uint8_t function = chunk.size() > 1 ? chunk[1] & ~kExceptionFlag : 0x03;
    return function == 0x06 || function == 0x10 ? static_cast<FunctionCode>(function)
                                                : FunctionCode::ReadHolding;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(std::span(data, size));
    testing::FakeComm comm;
    testing::RecordingDialogs dialogs;
    testing::FixedPortList ports;
    ServiceTool tool(comm, dialogs, ports);
    TForm1& form = tool.form;
    comm.open = true;

    const std::uint8_t code = input.Byte();
    const std::uint8_t flags = input.Byte();
    const std::uint8_t table = input.Byte();
    const bool idleLine = (table & 0x80) != 0;
    const bool counted = (code & 0x80) == 0;
    if ((table & 0x40) != 0)
        GenerateTable(form, table);
    form.Get<Edit>("Edit65").SetText(std::string(kTotals[table % kTotals.size()]));
    form.Edit3.SetText(std::string(kAddresses[(flags >> 1) % kAddresses.size()]));
    form.Edit_CMD.SetText(std::string(kCommandCodes[code % kCommandCodes.size()]));
    if ((flags & 1) != 0)
        form.Shape_baut.SetBrush(kLime);
    form.State().BaudIndex = flags >> 4;
    form.State().DeviceFloorCount = table % 128;
    if (form.State().DeviceFloorCount > 0)
        form.Get<Grid>("AdvStringGrid2").SetRowCount(form.State().DeviceFloorCount + 1);

    std::size_t chunks = 0;
    while (!input.Empty()) {
        std::size_t length = input.Byte();
        if (length == 0xFF)
            length = static_cast<std::size_t>(input.Byte()) << 8 | input.Byte();
        length = std::clamp<std::size_t>(length, 1, TComm::kChunkBytes);
        const auto chunk = input.Bytes(length);
        if (chunk.empty())
            break;

        if (!idleLine && !form.Watch().Armed())
            form.Watch().RequestSent({.requestBytes = 8,
                                      .longestReplyBytes = TComm::kChunkBytes,
                                      .address = chunk[0],
                                      .function = AskedBy(chunk),
                                      .baudRate = 9600,
                                      .counted = counted});
        const bool awaited = form.Watch().AwaitsCountedReply();
        const std::size_t receivedBefore = ReceivedLines(form);
        const auto countBefore = form.State().ReceiveCount;
        comm.Receive(TMybuf(chunk.begin(), chunk.end()));
        ++chunks;

        Check(ReceivedLines(form) == receivedBefore + 1, "every chunk is logged once");
        Check(form.State().ReceiveCount - countBefore <= 1, "a chunk is counted once at most");
        Check(awaited || form.State().ReceiveCount == countBefore,
              "nothing is counted that no request on the line asked for");
        Check(form.Edit76.Text() == std::to_string(form.State().ReceiveCount) ||
                  form.State().ReceiveCount == countBefore,
              "Edit76 shows the counter it just moved");
    }
    Check(static_cast<std::size_t>(form.State().ReceiveCount) <= chunks,
          "never more replies than chunks");
    Check(dialogs.errors.empty(), "the dispatcher catches its own errors");
    return 0;
}

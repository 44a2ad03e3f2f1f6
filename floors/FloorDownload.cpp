#include "floors/FloorDownload.h"

#include "floors/FloorFileDialogs.h"
#include "floors/FloorTableRules.h"
#include "floors/TotalFloors.h"
#include "link/Codec.h"
#include "link/Conversions.h"
#include "link/SensorRegisters.h"

#include <algorithm>
#include <optional>

namespace veltrano {

namespace {

constexpr std::string_view kWriteTotal = "20";
constexpr std::string_view kWriteDisplayFloors = "21";
constexpr std::string_view kWriteHeights = "22";

std::string TooFewRowsMessage(std::size_t rows, int total) {
    return "楼层序列只有" + std::to_string(rows) + "层，少于总层数" + std::to_string(total) +
           "，请先生成序列";
}

constexpr std::string_view kDisplayFloorsStep = "第二步（显示层）";
constexpr std::string_view kHeightsStep = "第三步（层高）";

// "发送楼层配置中止：第二步（显示层）未发出，串口未打开": the chain stopped half way, and why.
std::string StepNotSentText(std::string_view step, const std::string& reason) {
    return "发送楼层配置中止：" + std::string(step) + "未发出" +
           (reason.empty() ? std::string() : "，" + reason);
}

std::vector<std::uint16_t> Words(const std::vector<std::string>& entries, int count) {
    std::vector<std::uint16_t> words;
    for (int i = 0; i < count; ++i)
        words.push_back(static_cast<std::uint16_t>(StrToInt(entries[static_cast<std::size_t>(i)])));
    return words;
}

} // namespace

FloorDownload::FloorDownload(TForm1& form)
    : Feature(form), progress_(form, {{{FunctionCode::WriteSingle, kWriteTotal},
                                       {FunctionCode::WriteMultiple, kWriteDisplayFloors},
                                       {FunctionCode::WriteMultiple, kWriteHeights}}}) {
    Button22.SetOnClick([this] { Button22Click(); });
    Button8.SetOnClick([this] { Button8Click(); });

    // Each acknowledgement sends the next block before it shows its text; a block that does
    // not go out ends the chain with a word of which step stopped, and no "完成" text.
    auto& dispatcher = form.Dispatcher();
    dispatcher.Register(FunctionCode::WriteSingle, kWriteTotal, [this](const TMybuf&) {
        if (!snapshot_ || !sendlc(0, std::min(kMostFloors, snapshot_->total)))
            return;
        form_.StatusBar1.SetPanel(0, "第一步：设置总楼层完成");
    });
    dispatcher.Register(FunctionCode::WriteMultiple, kWriteDisplayFloors, [this](const TMybuf&) {
        if (!snapshot_ || !sendheight(0, snapshot_->total))
            return;
        form_.StatusBar1.SetPanel(0, " 21_楼层序列配置完成！");
    });
    dispatcher.Register(FunctionCode::WriteMultiple, kWriteHeights, [this](const TMybuf&) {
        snapshot_.reset();
        form_.StatusBar1.SetPanel(0, " 22_楼层高度配置完成！");
    });
}

void FloorDownload::Button22Click() {
    form_.StopPolling();
    Button8.Click();
}

// The download's first step; Button22 has stopped polling before it clicks this. The blocks
// that follow carry the first `total` rows of the table, so those are checked before the
// total goes out: a table that cannot be sent whole is not sent at all, rather than leave the
// sensor with a new total and new display floors over its old heights.
void FloorDownload::Button8Click() {
    WriteTotalFloors(form_, kWriteTotal, [this](int total) { return TableFits(total); });
}

bool FloorDownload::TableFits(int total) {
    const auto& state = form_.State();
    const auto rows = static_cast<std::size_t>(total);
    std::optional<std::string> message;
    if (state.DisplayFloors.size() < rows || state.FloorHeights.size() < rows) {
        message = TooFewRowsMessage(std::min(state.DisplayFloors.size(), state.FloorHeights.size()),
                                    total);
    } else if (const auto fault = FindFloorTableFault(
                   {state.DisplayFloors.begin(), state.DisplayFloors.begin() + total},
                   {state.FloorHeights.begin(), state.FloorHeights.begin() + total})) {
        // In the words the floor table's export uses for the same entry.
        message = FloorTableFaultText(*fault, AdvStringGrid1);
    }
    if (message) {
        form_.Messages().ShowMessage(*message, kHintCaption, MessageIcon::None);
        return false;
    }
    snapshot_ = Snapshot{.total = total,
                         .displayFloors = Words(state.DisplayFloors, total),
                         .heights = Words(state.FloorHeights, total)};
    return true;
}

bool FloorDownload::sendlc(int firstIndex, int count) {
    return snapshot_ && SendBlock(snapshot_->displayFloors, sensor::kDisplayFloors, firstIndex,
                                  count, kWriteDisplayFloors, kDisplayFloorsStep);
}

bool FloorDownload::sendheight(int firstIndex, int count) {
    return snapshot_ && SendBlock(snapshot_->heights, sensor::kFloorHeights, firstIndex, count,
                                  kWriteHeights, kHeightsStep);
}

// Function 10 from `firstRegister` + first: one word per floor, the low 16 bits of the entry's
// integer as it was checked at the click. One block holds the whole table: the total write
// accepts at most kMostFloors floors. A block refused on the way (the port closed, the device
// address made invalid meanwhile) ends the chain and says which step did not go out.
bool FloorDownload::SendBlock(const std::vector<std::uint16_t>& words, std::uint16_t firstRegister,
                              int first, int count, std::string_view code, std::string_view step) {
    if (count < 1 || count > kMostFloors || first < 0 ||
        words.size() < static_cast<std::size_t>(first + count))
        return false;
    const std::vector<std::uint16_t> block(words.begin() + first, words.begin() + first + count);
    const SendOutcome outcome = form_.SendRequest(
        {.request = WriteMultiple(static_cast<std::uint16_t>(firstRegister + first), {}),
         .stopsPolling = false,
         .takeWords =
             [this, block](ModbusRequest& request) {
                 const auto count = static_cast<std::uint8_t>(block.size());
                 Edit70.SetText(HexByte(count));
                 Edit77.SetText(HexByte(static_cast<std::uint8_t>(2 * count)));
                 request.words = block;
                 Edit78.SetText(WordsText(block));
             },
         .commandCode = code,
         // The chain keeps the acknowledged code in force until its next block is out.
         .clearsCommandCode = false,
         .origin = RequestOrigin::Chain});
    if (outcome.kind == SendOutcome::Kind::Refused) {
        snapshot_.reset();
        form_.StatusBar1.SetPanel(0, StepNotSentText(step, outcome.reason));
        return false;
    }
    return true;
}

} // namespace veltrano

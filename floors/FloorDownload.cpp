#include "floors/FloorDownload.h"

#include "floors/FloorTableRules.h"
#include "floors/TotalFloors.h"
#include "link/Codec.h"
#include "link/Conversions.h"
#include "link/SensorRegisters.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace veltrano {

namespace {

constexpr std::string_view kWriteTotal = "20";
constexpr std::string_view kWriteDisplayFloors = "21";
constexpr std::string_view kWriteHeights = "22";

std::string ColumnName(FloorColumn column) {
    return column == FloorColumn::DisplayFloor ? "显示层" : "层高";
}

// "物理层2的层高“2.8”不是整数": the row and the column the user has to correct.
std::string FaultMessage(const FloorTableFault& fault) {
    const std::string entry = "物理层" + std::to_string(fault.physicalFloor) + "的" +
                              ColumnName(fault.column) + "“" + fault.text + "”";
    if (fault.kind == FloorTableFault::Kind::NotAnInteger)
        return entry + "不是整数";
    const bool heights = fault.column == FloorColumn::Height;
    const int lowest = heights ? kLowestFloorHeight : kLowestDisplayFloor;
    const int highest = heights ? kHighestFloorHeight : kHighestDisplayFloor;
    return entry + "超出范围（" + std::to_string(lowest) + "到" + std::to_string(highest) + "）";
}

std::string TooFewRowsMessage(std::size_t rows, int total) {
    return "楼层序列只有" + std::to_string(rows) + "层，少于总层数" + std::to_string(total) +
           "，请先生成序列";
}

} // namespace

FloorDownload::FloorDownload(TForm1& form)
    : Feature(form), progress_(form, {{{FunctionCode::WriteSingle, kWriteTotal},
                                       {FunctionCode::WriteMultiple, kWriteDisplayFloors},
                                       {FunctionCode::WriteMultiple, kWriteHeights}}}) {
    Button22.SetOnClick([this] { Button22Click(); });
    Button8.SetOnClick([this] { Button8Click(); });

    // Each acknowledgement reads the total in Edit65 afresh and sends the next block before
    // it shows its text, so a block that fails leaves the dispatcher's error text instead.
    auto& dispatcher = form.Dispatcher();
    dispatcher.Register(FunctionCode::WriteSingle, kWriteTotal, [this](const TMybuf&) {
        sendlc(0, std::min(kMostFloors, StrToInt(Edit65.Text())));
        form_.StatusBar1.SetPanel(0, "第一步：设置总楼层完成");
    });
    dispatcher.Register(FunctionCode::WriteMultiple, kWriteDisplayFloors, [this](const TMybuf&) {
        sendheight(0, StrToInt(Edit65.Text()));
        form_.StatusBar1.SetPanel(0, " 21_楼层序列配置完成！");
    });
    dispatcher.RegisterAcknowledgement(FunctionCode::WriteMultiple, kWriteHeights,
                                       " 22_楼层高度配置完成！");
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
        message = FaultMessage(*fault);
    }
    if (message)
        form_.Messages().ShowMessage(*message, kHintCaption, MessageIcon::None);
    return !message;
}

void FloorDownload::sendlc(int firstIndex, int count) {
    SendBlock(form_.State().DisplayFloors, sensor::kDisplayFloors, firstIndex, count,
              kWriteDisplayFloors);
}

void FloorDownload::sendheight(int firstIndex, int count) {
    SendBlock(form_.State().FloorHeights, sensor::kFloorHeights, firstIndex, count, kWriteHeights);
}

// Function 10 from `firstRegister` + first: one word per floor, each the low 16 bits of the
// entry's integer. The block is counted before it is composed; a table shorter than the
// block or an entry that is no integer (possible only when the table or the total changed
// after the download began) then ends it unsent, and the dispatcher that runs the chain reports the
// failure.
// One block holds the whole table: the total write accepts at most kMostFloors floors.
void FloorDownload::SendBlock(const std::vector<std::string>& entries, std::uint16_t firstRegister,
                              int first, int count, std::string_view code) {
    if (count < 1 || count > kMostFloors)
        return;
    form_.SendRequest(
        {.request = WriteMultiple(static_cast<std::uint16_t>(firstRegister + first), {}),
         .stopsPolling = false,
         .takeWords =
             [this, &entries, first, count](ModbusRequest& request) {
                 Edit70.SetText(HexByte(static_cast<std::uint8_t>(count)));
                 Edit77.SetText(HexByte(static_cast<std::uint8_t>(2 * count)));
                 Edit78.SetText("");
                 if (first < 0 || entries.size() < static_cast<std::size_t>(first + count))
                     throw std::out_of_range("The floor table is shorter than the block");
                 for (int i = 0; i < count; ++i)
                     request.words.push_back(static_cast<std::uint16_t>(
                         StrToInt(entries[static_cast<std::size_t>(first + i)])));
                 Edit78.SetText(WordsText(request.words));
             },
         .commandCode = code,
         // The chain keeps the acknowledged code in force until its next block is out.
         .clearsCommandCode = false});
}

} // namespace veltrano

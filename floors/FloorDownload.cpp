#include "floors/FloorDownload.h"

#include "floors/FloorRegisters.h"
#include "floors/TotalFloors.h"
#include "link/Codec.h"
#include "link/Conversions.h"
#include "shell/Unit1.h"

#include <algorithm>
#include <stdexcept>

namespace veltrano {

namespace {

constexpr std::string_view kWriteTotal = "20";
constexpr std::string_view kWriteDisplayFloors = "21";
constexpr std::string_view kWriteHeights = "22";

// One block holds the whole table: the total write accepts at most 100 floors.
constexpr int kMostFloorsInABlock = 100;

// Function 10 from register `firstRegister` + first: the quantity, the byte count and one word
// per floor, each the low 16 bits of the entry's integer. The block is counted before it is
// composed; a table shorter than the block or an entry that is no integer then ends it unsent,
// and the dispatcher that runs the chain reports the failure.
void SendBlock(TForm1& form, const std::vector<std::string>& entries, int firstRegister, int first,
               int count, std::string_view code) {
    if (count < 1 || count > kMostFloorsInABlock)
        return;
    form.SendRequest(
        {.stopsPolling = false,
         .prefix = "1000",
         .registerLow = HexByte(static_cast<std::uint8_t>(firstRegister + first)),
         .writeValues =
             [&form, &entries, first, count] {
                 form.Edit70.SetText(HexByte(static_cast<std::uint8_t>(count)));
                 form.Edit77.SetText(HexByte(static_cast<std::uint8_t>(2 * count)));
                 form.Edit78.SetText("");
                 if (first < 0 || entries.size() < static_cast<std::size_t>(first + count))
                     throw std::out_of_range("The floor table is shorter than the block");
                 std::string words;
                 for (int i = 0; i < count; ++i)
                     words += HexWord(StrToInt(entries[static_cast<std::size_t>(first + i)]), 4);
                 form.Edit78.SetText(words);
             },
         .tail = {{.literal = "00"},
                  {.edit = &form.Edit70},
                  {.edit = &form.Edit77},
                  {.edit = &form.Edit78}},
         .commandCode = code,
         // The chain keeps the acknowledged code in force until its next block is out.
         .clearsCommandCode = false});
}

} // namespace

void TForm1::Button22Click() {
    Button3.Click();
    Button8.Click();
}

// The download's first step; Button22 has stopped polling before it clicks this.
void TForm1::Button8Click() {
    WriteTotalFloors(*this, kWriteTotal);
}

void TForm1::sendlc(int firstIndex, int count) {
    SendBlock(*this, state_.DisplayFloors, kDisplayFloorsRegister, firstIndex, count,
              kWriteDisplayFloors);
}

void TForm1::sendheight(int firstIndex, int count) {
    SendBlock(*this, state_.FloorHeights, kHeightsRegister, firstIndex, count, kWriteHeights);
}

// Each acknowledgement reads the total in Edit65 afresh and sends the next block before it
// shows its text, so a block that fails leaves the dispatcher's error text instead.
void RegisterFloorDownloadDecoders(TForm1& form, ResponseDispatcher& dispatcher) {
    dispatcher.Register(FunctionCode::WriteSingle, kWriteTotal, [&form](const TMybuf&) {
        form.sendlc(0, std::min(kMostFloorsInABlock, StrToInt(form.Edit65.Text())));
        form.StatusBar1.SetPanel(0, "第一步：设置总楼层完成");
    });
    dispatcher.Register(FunctionCode::WriteMultiple, kWriteDisplayFloors, [&form](const TMybuf&) {
        form.sendheight(0, StrToInt(form.Edit65.Text()));
        form.StatusBar1.SetPanel(0, " 21_楼层序列配置完成！");
    });
    dispatcher.RegisterAcknowledgement(FunctionCode::WriteMultiple, kWriteHeights,
                                       " 22_楼层高度配置完成！");
}

} // namespace veltrano

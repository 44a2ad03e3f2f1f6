#include "device/BusAddress.h"

#include "link/Codec.h"
#include "link/ModbusRequest.h"
#include "link/Unit_CRC.h"
#include "shell/Dialogs.h"

namespace veltrano {

namespace {

constexpr const char* kBadHexMessage = "16进制输入格式有误！";
constexpr const char* kInputErrorCaption = "输入错误";
constexpr const char* kBadNewAddressMessage = "新ID应为01到F7的十六进制数";

// Replaces the edit's text by its normal form; an invalid text stays as it is.
void Normalise(Edit& edit) {
    std::string text = edit.Text();
    if (FormatHexText(text))
        edit.SetText(std::move(text));
}

// Each answer is a frame of eight bytes at most: the query's register value, or the echo of a
// write.
constexpr std::size_t kLongestFixedTextReply = 8;

// Fixed-text requests bypass the recipe: they are neither counted nor marked with a code of
// their own, and an invalid text sends nothing but still leaves its (empty) sent line. A write
// empties Edit_CMD before its bytes go out, so that its acknowledgement is never taken for the
// reply to an earlier recipe request, a floor download's first step above all. Each holds the
// line until something answers it or its deadline passes, as a request of the recipe does.
enum class Outstanding { Keep, Clear };

void SendFixedText(TForm1& form, const std::string& frame, Outstanding outstanding) {
    const TMybuf buffer = ParseHexText(frame);
    if (!buffer.empty()) {
        if (outstanding == Outstanding::Clear)
            form.Edit_CMD.SetText("");
        form.DropStrayInput();
        form.Comm1().Write(buffer);
        if (buffer.size() >= 2)
            form.Watch().RequestSent({.requestBytes = buffer.size(),
                                      .longestReplyBytes = kLongestFixedTextReply,
                                      .address = buffer[0],
                                      .function = static_cast<FunctionCode>(buffer[1]),
                                      .baudRate = form.Comm1().BaudRate(),
                                      .counted = false});
    }
    form.MSG_SD_LST(buffer);
}

// A frame of three normalised parts joined by blanks (kept in `frameEdit`) and its CRC text
// (kept in `crcEdit`).
void SendWrite(TForm1& form, Edit& address, Edit& body, Edit& value, Edit& frameEdit,
               Edit& crcEdit) {
    for (Edit* part : {&address, &body, &value})
        Normalise(*part);
    frameEdit.SetText(address.Text() + " " + body.Text() + " " + value.Text());
    crcEdit.SetText(FixedTextCrcText(frameEdit.Text()));
    SendFixedText(form, frameEdit.Text() + " " + crcEdit.Text(), Outstanding::Clear);
}

} // namespace

// Each click goes out when the line is free: a request before it may still await its reply.
// The new address the user typed is judged at the click, so that its box answers the click and
// does not open seconds later, when the request's turn comes.
BusAddress::BusAddress(TForm1& form) : Feature(form) {
    Button4.SetOnClick([this] { form_.WhenLineFree([this] { Button4Click(); }); });
    Button5.SetOnClick([this] {
        if (NewAddressOrHint())
            form_.WhenLineFree([this] { Button5Click(); });
    });
    Button6.SetOnClick([this] { form_.WhenLineFree([this] { Button6Click(); }); });
    form.Dispatcher().SetIdReplyHook([this](const TMybuf& reply) { AddressReplied(reply); });
}

// Asks whoever is on the line for its address: its address register read at bus address 0.
// With the port closed nothing is asked, so the address in Edit3 stays.
void BusAddress::Button4Click() {
    if (!form_.PortOpenOrReport())
        return;
    form_.Edit3.SetText("");
    std::string query = Edit1.Text();
    if (!FormatHexText(query)) {
        form_.Messages().ShowMessage(kBadHexMessage, kInputErrorCaption, MessageIcon::Warning);
        return;
    }
    Edit1.SetText(query);
    Edit2.SetText(FixedTextCrcText(Edit1.Text()));
    SendFixedText(form_, Edit1.Text() + " " + Edit2.Text(), Outstanding::Keep);
}

// The address register := the new address of Edit6, sent to the address of Edit4.
//
// The new address must name one device, by the rule "设备ID" follows: a sensor given the
// broadcast address 0 or a reserved one (F8 to FF) answers no request the tool may send it any
// more, and three digits would go out as a frame of nine bytes. It is shown as it goes out,
// two capital digits.
void BusAddress::Button5Click() {
    const auto address = NewAddressOrHint();
    if (!address)
        return;
    Edit6.SetText(*address);
    if (!form_.PortOpenOrReport())
        return;
    SendWrite(form_, Edit4, Edit5, Edit6, Edit8, Edit7);
}

std::optional<std::string> BusAddress::NewAddressOrHint() {
    auto address = DeviceAddressText(Edit6.Text());
    if (!address)
        form_.Messages().ShowMessage(kBadNewAddressMessage, kHintCaption, MessageIcon::None);
    return address;
}

// The rate register := the rate's index in the list, which is the sensor's code for it; no
// selection gives "-1", which sends nothing.
void BusAddress::Button6Click() {
    if (!form_.PortOpenOrReport())
        return;
    Edit13.SetText(std::to_string(ComboBox1.ItemIndex()));
    SendWrite(form_, Edit9, Edit12, Edit13, Edit15, Edit14);
}

// The address found becomes the address of every request and of both fixed-text writes.
void BusAddress::AddressReplied(const TMybuf& reply) {
    form_.Edit3.SetText(HexByte(reply[4]));
    Edit4.SetText(form_.Edit3.Text());
    Edit9.SetText(form_.Edit3.Text());
}

} // namespace veltrano

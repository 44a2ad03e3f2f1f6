#pragma once

#include "shell/Feature.h"

#include <optional>
#include <string>

namespace veltrano {

// The group "基本参数配置": the sensor's bus address, queried at bus address 0, and the
// fixed-text writes of a new address and a new line rate. The query's reply (00 03 02 00 xx)
// is taken by the dispatcher's address hook while no baud-rate scan runs. The writes go to the
// address in the hidden Edit4 and Edit9, which hold their designed "01" or the address a
// query found, never a typed one. With the port closed none of the three sends anything.
class BusAddress : public Feature {
public:
    explicit BusAddress(TForm1& form);

    void Button4Click();
    void Button5Click();
    void Button6Click();

    // The controls it works with, by their designed names.
    VELTRANO_CONTROL(Button, Button4);
    VELTRANO_CONTROL(Edit, Edit6);
    VELTRANO_CONTROL(Button, Button5);
    VELTRANO_CONTROL(ComboBox, ComboBox1);
    VELTRANO_CONTROL(Button, Button6);
    VELTRANO_CONTROL(Edit, Edit1);
    VELTRANO_CONTROL(Edit, Edit2);
    VELTRANO_CONTROL(Edit, Edit4);
    VELTRANO_CONTROL(Edit, Edit5);
    VELTRANO_CONTROL(Edit, Edit7);
    VELTRANO_CONTROL(Edit, Edit8);
    VELTRANO_CONTROL(Edit, Edit9);
    VELTRANO_CONTROL(Edit, Edit12);
    VELTRANO_CONTROL(Edit, Edit13);
    VELTRANO_CONTROL(Edit, Edit14);
    VELTRANO_CONTROL(Edit, Edit15);

private:
    // The new address of Edit6 as it goes out; nothing, and the box, when it names no device.
    std::optional<std::string> NewAddressOrHint();
    void AddressReplied(const TMybuf& reply);
};

} // namespace veltrano

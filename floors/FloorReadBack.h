#pragma once

#include "shell/Feature.h"

namespace veltrano {

// The sensor's floor table read into AdvStringGrid2 ("设备配置信息："): the count ("23"),
// then the display floors ("24") and the heights ("25") of that many floors.
class FloorReadBack : public Feature {
public:
    explicit FloorReadBack(TForm1& form);

    void Button19Click();
    void Button20Click();
    void Button23Click();

    // The controls it works with, by their designed names.
    VELTRANO_CONTROL(Edit, Edit17);
    VELTRANO_CONTROL(Button, Button19);
    VELTRANO_CONTROL(Button, Button20);
    VELTRANO_CONTROL(Button, Button23);
    VELTRANO_CONTROL(Grid, AdvStringGrid2);

private:
    void ReadFloorValues(std::uint16_t firstRegister, std::string_view code);
    void RegisterValueDecoder(std::string_view code, int column, std::string_view successText);
};

} // namespace veltrano

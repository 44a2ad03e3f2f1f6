#pragma once

#include "shell/Feature.h"

#include <functional>

namespace veltrano {

// Floor detection mode, floor display mode, stuck-floor thresholds and detection enables:
// each written and read back from its own group, and a preview of the threshold word.
class WorkingParameters : public Feature {
public:
    explicit WorkingParameters(TForm1& form);

    void Button2Click();
    void Button16Click();
    void Button11Click();
    void Button17Click();
    void Button10Click();
    void Button15Click();
    void Button27Click();
    void Button24Click();
    void Button25Click();

    // The controls it works with, by their designed names.
    VELTRANO_CONTROL(ComboBox, cbb_moshi);
    VELTRANO_CONTROL(Button, Button2);
    VELTRANO_CONTROL(Button, Button16);
    VELTRANO_CONTROL(ComboBox, ComboBox3);
    VELTRANO_CONTROL(Button, Button11);
    VELTRANO_CONTROL(Button, Button17);
    VELTRANO_CONTROL(Edit, Edit11);
    VELTRANO_CONTROL(Edit, Edit18);
    VELTRANO_CONTROL(Button, Button10);
    VELTRANO_CONTROL(Button, Button15);
    VELTRANO_CONTROL(Edit, Edit19);
    VELTRANO_CONTROL(Button, Button27);
    VELTRANO_CONTROL(CheckBox, CheckBox3);
    VELTRANO_CONTROL(CheckBox, CheckBox4);
    VELTRANO_CONTROL(CheckBox, CheckBox5);
    VELTRANO_CONTROL(Button, Button24);
    VELTRANO_CONTROL(Button, Button25);

private:
    void RegisterDecoders();
    void WriteMode(const ComboBox& selector, std::uint16_t reg, std::string_view code,
                   std::function<void()> onSent = {});
    void RegisterModeRead(std::string_view code, ComboBox& selector, std::string_view successText);
};

} // namespace veltrano

#pragma once

#include "shell/Feature.h"

namespace veltrano {

// The group "程序版本": the firmware version ("28") into Label58; and the configuration
// summary ("00"), whose reply is only logged and counted.
class Version : public Feature {
public:
    explicit Version(TForm1& form);

    void Button26Click();
    void Button13Click();

    // The controls it works with, by their designed names.
    VELTRANO_CONTROL(Label, Label58);
    VELTRANO_CONTROL(Button, Button26);
    VELTRANO_CONTROL(Button, Button13);
};

} // namespace veltrano

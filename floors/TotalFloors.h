#pragma once

#include "shell/Feature.h"
#include "shell/RequestRecipe.h"

#include <functional>
#include <string_view>

namespace veltrano {

// Writes the total of Edit65 (1 to 100, or a message box) into the total-floors register under
// the given command code: on its own ("18") or as the first step of the floor download ("20"),
// which also checks, before anything is counted, that the table can follow it (`tableFits`
// gets the total and tells the user when it returns false).
SendOutcome WriteTotalFloors(TForm1& form, std::string_view code,
                             std::function<bool(int total)> tableFits = {});

// The total number of floors in "楼层设置": written on its own ("18") and read back into
// Edit65 ("19").
class TotalFloors : public Feature {
public:
    explicit TotalFloors(TForm1& form);

    void Button9Click();
    void Button14Click();

    // The controls it works with, by their designed names.
    VELTRANO_CONTROL(Edit, Edit65);
    VELTRANO_CONTROL(Button, Button9);
    VELTRANO_CONTROL(Button, Button14);
};

} // namespace veltrano

#pragma once

#include "shell/Unit1.h"

#include <string>

namespace veltrano::testing {

// Runs the command of a control's context menu with that caption as the view runs it, as an
// event of the window. False when the menu has no such command.
inline bool RunContextCommand(TForm1& form, const Control& control, const std::string& caption) {
    for (const auto& command : control.ContextCommands())
        if (command.caption == caption) {
            form.RunEvent(command.onClick);
            return true;
        }
    return false;
}

} // namespace veltrano::testing

#pragma once

#include "shell/Unit1.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace veltrano::testing {

// A main window wired to fakes, with the port open unless a test closes it.
class FormFixture : public ::testing::Test {
protected:
    FormFixture() { comm.open = true; }

    // A user click: errors that escape go to the default error box.
    void UserClick(Button& button) {
        form.RunEvent([&] { button.Click(); });
    }

    std::string Panel0() const { return form.StatusBar1.Panel(0); }
    std::string LastLogLine() const { return form.Memo_MSG.Line(form.Memo_MSG.LineCount() - 1); }

    FakeComm comm;
    RecordingDialogs dialogs;
    FixedPortList ports;
    TForm1 form{comm, dialogs, ports};
};

} // namespace veltrano::testing

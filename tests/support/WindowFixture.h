#pragma once

#include "shell/Unit1.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace veltrano::testing {

// A window wired to fakes, with the port open unless a test closes it. `Tool` is the bare
// window (TForm1) or the window with its features (ServiceTool), whose controls the tests
// reach through the feature that works with them.
template <typename Tool> class WindowFixture : public ::testing::Test {
protected:
    WindowFixture() { comm.open = true; }

    // A user click: errors that escape go to the default error box.
    void UserClick(Button& button) {
        form.RunEvent([&] { button.Click(); });
    }

    // The deadline of the request on the line passes, as the reply watch's timer tells it; a
    // click that waited for the line goes out.
    void PassDeadline() {
        if (form.Watch().Armed())
            form.RunEvent([&] { form.Watch().Clock().Tick(); });
    }

    std::string Panel0() const { return form.StatusBar1.Panel(0); }
    std::string LastLogLine() const { return form.Memo_MSG.Line(form.Memo_MSG.LineCount() - 1); }

    FakeComm comm;
    RecordingDialogs dialogs;
    FixedPortList ports;
    Tool tool{comm, dialogs, ports};
    TForm1& form = WindowOf(tool);

private:
    static TForm1& WindowOf(Tool& made) {
        if constexpr (std::is_same_v<Tool, TForm1>)
            return made;
        else
            return made.form;
    }
};

// The window model alone, without any feature.
using ShellFixture = WindowFixture<TForm1>;

} // namespace veltrano::testing

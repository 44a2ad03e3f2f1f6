#pragma once

#include "features/ServiceTool.h"
#include "qt/FormView.h"
#include "support/Fakes.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace veltrano::testing {

// The whole tool in its window, wired to fakes and shown on the (offscreen) screen.
class ViewFixture : public ::testing::Test {
protected:
    ViewFixture() {
        view.show();
        QApplication::processEvents();
    }

    FakeComm comm;
    RecordingDialogs dialogs;
    FixedPortList ports;
    ServiceTool tool{comm, dialogs, ports};
    TForm1& form = tool.form;
    FormView view{form};
};

} // namespace veltrano::testing

#pragma once

// What fills the traffic log in the log benchmarks: polling once a second, a status request
// and its 61-byte reply every second, shown in the real window.
#include "features/ServiceTool.h"
#include "qt/FormView.h"
#include "support/Fakes.h"

#include "shell/TrafficLog.h"

#include <QApplication>
#include <QPlainTextEdit>

namespace veltrano::bench {

inline constexpr int kDayOfPollingLines = 172'800;
inline constexpr int kWeekOfPollingLines = 7 * kDayOfPollingLines;

inline const TMybuf& StatusRequest() {
    static const TMybuf request = testing::Bytes("01 03 00 03 00 1C B4 03");
    return request;
}

inline const TMybuf& StatusReply() {
    static const TMybuf reply = testing::Bytes(
        "01 03 38 00 01 00 FE 00 03 00 00 00 01 01 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
        "00 00 00 00 FF FB 00 07 04 D2 00 96 02 03 00 01 FF F6 00 05 00 62 00 00 00 70 00 55 00 "
        "01 3D 77");
    return reply;
}

// The bytes a line of polling holds on average: request and reply, halved.
inline double FrameBytesPerLine() {
    return (StatusRequest().size() + StatusReply().size()) / 2.0;
}

// The window as the tool shows it.
struct LogWindow {
    LogWindow() {
        view.show();
        QApplication::processEvents();
    }

    // `lines` lines of polling, the window's events handled now and then as they would be.
    void Poll(int lines) {
        for (int line = 0; line < lines; line += 2) {
            form.MSG_LST(StatusRequest());
            form.MSG_RC_LST(StatusReply());
            if (line % 20'000 == 0)
                QApplication::processEvents();
        }
        QApplication::processEvents();
    }

    testing::FakeComm comm;
    testing::RecordingDialogs dialogs;
    testing::FixedPortList ports;
    ServiceTool tool{comm, dialogs, ports};
    TForm1& form = tool.form;
    FormView view{form};
};

// The reference of the log benchmarks: a bare QPlainTextEdit of the log's size with the same
// lines, filled the way LogWindow::Poll fills the tool's log.
struct ReferenceLog {
    ReferenceLog() {
        text.resize(905, 121);
        text.show();
        QApplication::processEvents();
    }

    void Poll(int lines) {
        for (int line = 0; line < lines; line += 2) {
            text.appendPlainText(request);
            text.appendPlainText(reply);
            if (line % 20'000 == 0)
                QApplication::processEvents();
        }
        QApplication::processEvents();
    }

    QPlainTextEdit text;
    const QString request = QString::fromStdString(FormatLogLine(kSentPrefix, StatusRequest()));
    const QString reply = QString::fromStdString(FormatLogLine(kReceivedPrefix, StatusReply()));
};

} // namespace veltrano::bench

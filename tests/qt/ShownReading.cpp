// The window as the program makes it, under whatever locale this process was started with:
// after one decoded status reply it prints the vibration value the window shows (1234 / 1000).
// The start-up test runs it under locales of its choosing.
#include "qt/Application.h"
#include "support/Fakes.h"
#include "support/StatusReplies.h"

#include <QApplication>

#include <iostream>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    veltrano::Application tool;
    veltrano::TForm1& form = tool.Form();
    // No port is open: the status read is taken as on the line, as if it had gone out.
    form.Edit_CMD.SetText("15");
    form.Watch().RequestSent({.requestBytes = 8, .longestReplyBytes = 61, .baudRate = 9600});
    const veltrano::TMybuf reply = veltrano::testing::Bytes(veltrano::testing::kExampleStatus);
    form.RunEvent([&] { form.Comm1ReceiveData(reply); });
    std::cout << tool.Tool().liveStatus.Label41.Caption() << std::endl;
    return 0;
}

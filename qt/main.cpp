#include "qt/Application.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The installed desktop entry and icon carry this id: with it the desktop matches the
    // window to its menu entry (the Wayland app id) and window managers that ask the window
    // for its icon find one. Run from the build tree, there is no such icon and nothing changes.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.veltrano.ServiceTool"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("com.veltrano.ServiceTool")));

    const veltrano::CommandLine command = veltrano::ReadCommandLine(QApplication::arguments());
    if (command.exitCode)
        return *command.exitCode;
    veltrano::Application tool(command.options);
    tool.Show();
    return app.exec();
}

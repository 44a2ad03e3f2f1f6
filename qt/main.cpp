#include "qt/Application.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The installed desktop entry carries this id: with it the desktop matches the window to
    // its menu entry (the Wayland app id). The icon of the same name follows the first paint.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(veltrano::kApplicationId));

    const veltrano::CommandLine command = veltrano::ReadCommandLine(QApplication::arguments());
    if (command.exitCode)
        return *command.exitCode;
#ifdef VELTRANO_CURVES_LINKED
    // Where no module is built, the curves window is in the program.
    veltrano::Application tool(command.options, veltrano::MakeCurvesWindow);
#else
    veltrano::Application tool(command.options);
#endif
    tool.Show();
    return app.exec();
}

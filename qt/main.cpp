#include "qt/FormView.h"
#include "qt/QtComm.h"
#include "qt/QtDialogs.h"
#include "qt/SystemPortList.h"
#include "shell/Unit1.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

namespace {

// The decoders write decimal numbers with the user's separator; it is a single character
// in every locale the tool is used in.
char LocaleDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    if (point.size() == 1 && point.at(0).unicode() < 0x80)
        return static_cast<char>(point.at(0).unicode());
    return '.';
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The installed desktop entry and icon carry this id: with it the desktop matches the
    // window to its menu entry (the Wayland app id) and window managers that ask the window
    // for its icon find one. Run from the build tree, there is no such icon and nothing changes.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.veltrano.ServiceTool"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("com.veltrano.ServiceTool")));

    veltrano::QtComm comm;
    veltrano::SystemPortList ports;
    veltrano::QtDialogs dialogs;
    veltrano::TForm1 form(comm, dialogs, ports);
    form.DecimalSeparator = LocaleDecimalSeparator();

    veltrano::FormView view(form);
    dialogs.SetOwner(&view);
    form.RunEvent([&form] { form.FormCreate(); });
    view.show();
    return app.exec();
}

#include "qt/FormView.h"
#include "qt/QtComm.h"
#include "qt/QtDialogs.h"
#include "qt/SystemPortList.h"
#include "shell/Unit1.h"

#include <QApplication>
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

#include "qt/Application.h"

#include "qt/EventHook.h"

#include <QLocale>
#include <QTimer>

namespace veltrano {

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

Application::Application() : tool_(comm_, dialogs_, ports_), view_(tool_.form) {
    tool_.form.DecimalSeparator = LocaleDecimalSeparator();
    dialogs_.SetOwner(&view_);
}

void Application::Show() {
    // Right after the window has painted itself for the first time.
    EventHook::InstallOnce(view_.ClientArea(), QEvent::Paint, [this](QEvent*) {
        QTimer::singleShot(0, &view_,
                           [this] { tool_.form.RunEvent([this] { tool_.form.FormCreate(); }); });
    });
    view_.show();
}

} // namespace veltrano

/*
 * Polls every 5 ms from inside the event loop of the box or menu that `open` shows, hands it to
 * `inspect` and closes it, so that `open` can return.
 */
#include "support/qt/ModalWatcher.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QTimer>

namespace veltrano::testing {

namespace {

QWidget* ShownModal() {
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::activeModalWidget();
}

void Close(QWidget& shown) {
    // done ends the dialog outright, whereas a message box without an escape button ignores close.
    if (auto* dialog = qobject_cast<QDialog*>(&shown))
        dialog->done(QDialog::Rejected);
    else
        shown.close();
}

void CloseEveryOpenBoxAndMenu() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && (qobject_cast<QDialog*>(widget) || qobject_cast<QMenu*>(widget)))
            Close(*widget);
}

} // namespace

void WithModalShown(const std::function<void()>& open,
                    const std::function<void(QWidget& shown)>& inspect,
                    std::chrono::milliseconds limit) {
    bool inspected = false;
    QElapsedTimer waited;
    waited.start();
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* shown = ShownModal(); shown && !inspected) {
            // Set before the call, so `inspect` runs at most once even if it spins an event loop
            // itself.
            inspected = true;
            inspect(*shown);
            Close(*shown);
        } else if (waited.elapsed() > limit.count()) {
            // Also reached when a second box follows the inspected one; it repeats on each tick
            // past the limit until `open` returns.
            CloseEveryOpenBoxAndMenu();
        }
    });
    watch.start();
    open();
    watch.stop();
}

} // namespace veltrano::testing

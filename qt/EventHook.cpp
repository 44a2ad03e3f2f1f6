/*
 * Runs a callback when a watched object receives one type of event, by means of a filter object
 * whose parent is the watched object.
 */
#include "qt/EventHook.h"

#include <utility>

namespace veltrano {

void EventHook::Install(QObject* watched, QEvent::Type type, Callback callback) {
    watched->installEventFilter(new EventHook(watched, type, std::move(callback), false));
}

void EventHook::InstallOnce(QObject* watched, QEvent::Type type, Callback callback) {
    watched->installEventFilter(new EventHook(watched, type, std::move(callback), true));
}

EventHook::EventHook(QObject* watched, QEvent::Type type, Callback callback, bool once)
    : QObject(watched), type_(type), callback_(std::move(callback)), once_(once) {}

bool EventHook::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == type_ && callback_) {
        // A one-time hook empties callback_ before the call, so an event of the same type raised
        // inside the callback does not run it again.
        const Callback callback = once_ ? std::exchange(callback_, nullptr) : callback_;
        if (once_) {
            watched->removeEventFilter(this);
            deleteLater();
        }
        callback(event);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace veltrano

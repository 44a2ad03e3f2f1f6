#include "qt/EventHook.h"

namespace veltrano {

void EventHook::Install(QObject* watched, QEvent::Type type, Callback callback) {
    watched->installEventFilter(new EventHook(watched, type, std::move(callback)));
}

EventHook::EventHook(QObject* watched, QEvent::Type type, Callback callback)
    : QObject(watched), type_(type), callback_(std::move(callback)) {}

bool EventHook::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == type_)
        callback_(event);
    return QObject::eventFilter(watched, event);
}

} // namespace veltrano

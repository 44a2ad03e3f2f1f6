#pragma once

#include <QEvent>
#include <QObject>

#include <functional>

namespace veltrano {

// Watches one object for one kind of event and runs a callback for it; the event still goes
// on to the object. Owned by the watched object, so it lives exactly as long.
class EventHook : public QObject {
    Q_OBJECT

public:
    using Callback = std::function<void(QEvent*)>;

    static void Install(QObject* watched, QEvent::Type type, Callback callback);
    // The same for the first such event only; the hook then goes away.
    static void InstallOnce(QObject* watched, QEvent::Type type, Callback callback);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EventHook(QObject* watched, QEvent::Type type, Callback callback, bool once);

    QEvent::Type type_;
    Callback callback_;
    bool once_;
};

} // namespace veltrano

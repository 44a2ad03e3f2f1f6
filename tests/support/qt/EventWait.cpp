/*
 * Waits in a local event loop that two timers can end: one tests the condition every 5 ms, the
 * other marks the time limit. Pump is the same wait with a condition that never holds.
 */
#include "support/qt/EventWait.h"

#include <QEventLoop>
#include <QTimer>

namespace veltrano::testing {

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    if (done())
        return true;
    QEventLoop loop;
    QTimer check;
    check.setInterval(5);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    check.start();
    deadline.start(limit);
    loop.exec();
    // Asked again, because the deadline may have ended the loop just as the condition came true.
    return done();
}

void Pump(std::chrono::milliseconds duration) {
    WaitUntil([] { return false; }, duration);
}

} // namespace veltrano::testing

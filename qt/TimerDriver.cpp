#include "qt/TimerDriver.h"

#include "shell/Unit1.h"

#include <QPointer>

namespace veltrano {

TimerDriver::TimerDriver(Timer& timer, TForm1& form, QObject* parent)
    : QObject(parent), timer_(timer), clock_(this) {
    clock_.setObjectName(QString::fromStdString(timer.Name()));
    connect(&clock_, &QTimer::timeout, this,
            [&timer, &form] { form.RunEvent([&timer] { timer.Tick(); }); });
    timer.Changed.Connect([self = QPointer<TimerDriver>(this)] {
        if (self)
            self->Follow();
    });
    Follow();
}

void TimerDriver::Follow() {
    // Setting the interval of a running QTimer restarts its period, as a new interval does.
    if (clock_.interval() != timer_.Interval())
        clock_.setInterval(timer_.Interval());
    // Only a stopped timer starts: enabling a running one again keeps its period going.
    if (timer_.Enabled() && !running_)
        clock_.start();
    else if (!timer_.Enabled() && running_)
        clock_.stop();
    running_ = timer_.Enabled();
}

} // namespace veltrano

#pragma once

#include <QObject>
#include <QTimer>

namespace veltrano {

class TForm1;
class Timer;

// Runs a model timer on a QTimer: the model says whether it runs and how often, the QTimer
// says when a period has passed.
class TimerDriver : public QObject {
    Q_OBJECT

public:
    TimerDriver(Timer& timer, TForm1& form, QObject* parent = nullptr);

    const QTimer& Clock() const { return clock_; }

private:
    void Follow();

    Timer& timer_;
    QTimer clock_;
    bool running_ = false;
};

} // namespace veltrano

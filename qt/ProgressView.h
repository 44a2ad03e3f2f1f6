#pragma once

#include <QProgressBar>

namespace veltrano {

class TForm1;

// The window model's progress (WorkProgress) as a bar at the right of the status bar, there
// only while work runs: named "进度" for assistive technology, its value the steps done out of
// the steps, and its tool tip the work's note, which says whether and how it can be cancelled.
// Esc in the window cancels work that can be cancelled.
class ProgressView : public QProgressBar {
    Q_OBJECT

public:
    // `window` is where Esc is taken.
    ProgressView(TForm1& form, QWidget& window, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void Follow();

    TForm1& form_;
    QAction* cancel_;
};

} // namespace veltrano

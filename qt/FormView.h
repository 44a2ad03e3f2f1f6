#pragma once

#include <QMainWindow>

namespace veltrano {

class TForm1;

// The main window on the screen: one widget per control of the form's model, laid out at the
// designed places (the layout is fixed; only the status bar follows the window's width), and
// one QTimer per model timer. The controls lie on a client area that scrolls when the window
// is smaller than the design, as it opens on a screen too small for it.
class FormView : public QMainWindow {
    Q_OBJECT

public:
    explicit FormView(TForm1& form, QWidget* parent = nullptr);

    // The designed client area, parent of the controls that lie in no group.
    QWidget* ClientArea() const { return client_; }

protected:
    bool event(QEvent* event) override;

private:
    void BuildControls(TForm1& form);
    void FitOuterSize();

    QWidget* client_ = nullptr;
    bool outerSizeFitted_ = false;
};

} // namespace veltrano

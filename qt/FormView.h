#pragma once

#include <QMainWindow>

namespace veltrano {

class TForm1;

// The main window on the screen: one widget per control of the form's model, laid out at the
// designed places (the layout is fixed; only the status bar follows the window's width), and
// one QTimer per model timer.
class FormView : public QMainWindow {
    Q_OBJECT

public:
    explicit FormView(TForm1& form, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    void BuildControls(TForm1& form);
    void FitOuterSize();

    bool outerSizeFitted_ = false;
};

} // namespace veltrano

#pragma once

#include <QMainWindow>

namespace veltrano {

class TForm1;

// The main window on the screen: one widget per control of the form's model, laid out at the
// designed places (the layout is fixed; only the status bar follows the window's width), and
// one QTimer per model timer. The controls lie on a client area that scrolls when the window
// is smaller than the design, as it opens on a screen too small for it. Long work shows its
// progress at the right of the status bar.
class FormView : public QMainWindow {
    Q_OBJECT

public:
    explicit FormView(TForm1& form, QWidget* parent = nullptr);

    // The designed client area, parent of the controls that lie in no group.
    QWidget* ClientArea() const { return client_; }

    // Where the window's frame is and the size of what it holds.
    QRect PlaceAndSize() const { return {frameGeometry().topLeft(), size()}; }
    // A place and size from an earlier run, taken instead of the design's where it lies within
    // the free area of one of the screens; before the window is shown.
    void RestorePlaceAndSize(const QRect& placeAndSize);

protected:
    bool event(QEvent* event) override;

private:
    void BuildControls(TForm1& form);
    void FitOuterSize();

    QWidget* client_ = nullptr;
    bool outerSizeFitted_ = false;
    QSize restoredSize_;
};

} // namespace veltrano

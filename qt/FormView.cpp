#include "qt/FormView.h"

#include "qt/ControlWidgets.h"
#include "qt/ProgressView.h"
#include "qt/QtText.h"
#include "qt/ScreenFit.h"
#include "qt/TimerDriver.h"
#include "shell/Unit1.h"

#include <QEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>

#include <algorithm>
#include <map>
#include <string>

namespace veltrano {

namespace {

QSize DesignedOuterSize() {
    const auto& window = MainWindowDesign();
    return {window.outerWidth, window.outerHeight};
}

// The designed place, moved no further than needed for the window to lie on the screen's free
// area, where it fits.
QPoint DesignedPlaceOn(const QRect& free) {
    const auto& window = MainWindowDesign();
    const QSize outer = DesignedOuterSize().boundedTo(free.size());
    return {std::clamp(window.left, free.left(), free.left() + free.width() - outer.width()),
            std::clamp(window.top, free.top(), free.top() + free.height() - outer.height())};
}

} // namespace

FormView::FormView(TForm1& form, QWidget* parent) : QMainWindow(parent) {
    const auto& window = MainWindowDesign();
    setWindowTitle(ToQString(window.title));
    QFont font(QStringLiteral("Sans Serif"), window.defaultFontPointSize);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);

    BuildControls(form);

    move(DesignedPlaceOn(screen()->availableGeometry()));
    FitOuterSize();
}

void FormView::BuildControls(TForm1& form) {
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("ClientScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    client_ = new QWidget(scroller);
    client_->setObjectName(QStringLiteral("ClientArea"));

    std::map<std::string, QWidget*, std::less<>> widgets;
    // Design order is parents before children and lower before upper, so creating the
    // widgets in that order also gives every sibling its designed place in the stack.
    for (Control* control : form.Controls().All()) {
        const auto& design = control->Design();
        if (design.kind == ControlKind::Timer) {
            new TimerDriver(static_cast<Timer&>(*control), form, this);
            continue;
        }
        QWidget* parent = design.parent.empty() ? client_ : widgets.find(design.parent)->second;
        QWidget* widget = CreateControlWidget(*control, form, parent);
        if (design.kind == ControlKind::StatusBar) {
            setStatusBar(static_cast<QStatusBar*>(widget));
        } else {
            const auto& bounds = design.bounds;
            widget->setGeometry(bounds.x, bounds.y, bounds.width, bounds.height);
        }
        widgets.emplace(control->Name(), widget);
    }
    // Not one of the design's timers: the reply watch's deadline.
    new TimerDriver(form.Watch().Clock(), form, this);

    scroller->setWidget(client_);
    setCentralWidget(scroller);
    statusBar()->addPermanentWidget(new ProgressView(form, *this, statusBar()));
}

// Whether the place fits is judged with the size alone; the frame is added once it is known.
void FormView::RestorePlaceAndSize(const QRect& placeAndSize) {
    if (!FitsOnAScreen(placeAndSize))
        return;
    move(placeAndSize.topLeft());
    restoredSize_ = placeAndSize.size();
    resize(restoredSize_);
}

// The designed size is the outer one, frame included; the frame is known only once the
// window system has decorated the window, so the size is corrected then. A screen whose free
// area is smaller gets a window of that area, whose client area keeps the size it has in a
// window of the designed size and scrolls.
void FormView::FitOuterSize() {
    const QSize designed = DesignedOuterSize();
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize statusBarHeight(0, statusBar()->sizeHint().height());
    client_->setMinimumSize(designed - frame - statusBarHeight);
    resize(restoredSize_.isValid()
               ? restoredSize_
               : designed.boundedTo(screen()->availableGeometry().size()) - frame);
    outerSizeFitted_ = !frame.isEmpty();
}

bool FormView::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    if (!outerSizeFitted_ && (event->type() == QEvent::Show || event->type() == QEvent::Move))
        FitOuterSize();
    return handled;
}

} // namespace veltrano

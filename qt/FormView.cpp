#include "qt/FormView.h"

#include "qt/ControlWidgets.h"
#include "qt/QtText.h"
#include "qt/TimerDriver.h"
#include "shell/Unit1.h"

#include <QEvent>
#include <QStatusBar>

#include <map>
#include <string>

namespace veltrano {

FormView::FormView(TForm1& form, QWidget* parent) : QMainWindow(parent) {
    const auto& window = MainWindowDesign();
    setWindowTitle(ToQString(window.title));
    QFont font(QStringLiteral("Sans Serif"), window.defaultFontPointSize);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);

    BuildControls(form);

    move(window.left, window.top);
    FitOuterSize();
}

void FormView::BuildControls(TForm1& form) {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);

    std::map<std::string, QWidget*, std::less<>> widgets;
    // Design order is parents before children and lower before upper, so creating the
    // widgets in that order also gives every sibling its designed place in the stack.
    for (Control* control : form.Controls().All()) {
        const auto& design = control->Design();
        if (design.kind == ControlKind::Timer) {
            new TimerDriver(static_cast<Timer&>(*control), form, this);
            continue;
        }
        QWidget* parent = design.parent.empty() ? client : widgets.find(design.parent)->second;
        QWidget* widget = CreateControlWidget(*control, form, parent);
        if (design.kind == ControlKind::StatusBar) {
            setStatusBar(static_cast<QStatusBar*>(widget));
        } else {
            const auto& bounds = design.bounds;
            widget->setGeometry(bounds.x, bounds.y, bounds.width, bounds.height);
        }
        widgets.emplace(control->Name(), widget);
    }
}

// The designed size is the outer one, frame included; the frame is known only once the
// window system has decorated the window, so the size is corrected then.
void FormView::FitOuterSize() {
    const auto& window = MainWindowDesign();
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(QSize(window.outerWidth, window.outerHeight) - frame);
    outerSizeFitted_ = !frame.isEmpty();
}

bool FormView::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    if (!outerSizeFitted_ && (event->type() == QEvent::Show || event->type() == QEvent::Move))
        FitOuterSize();
    return handled;
}

} // namespace veltrano

/*
 * Ties a second window, made only when first needed, to the main window. One action carries the
 * shortcut and the context menu item; triggering it runs Open, which makes the window once and
 * afterwards only brings it forward. Until then initial_ answers for the setup, later the window
 * itself.
 */
#include "qt/CurvesOpener.h"

#include "qt/EventHook.h"
#include "qt/ScreenFit.h"

#include <QAction>
#include <QGroupBox>
#include <QMainWindow>
#include <QTimer>

namespace veltrano {

namespace {

// The group "实时状态" of the design.
constexpr auto kLiveStatusGroup = "GroupBox1";

} // namespace

CurvesOpener::CurvesOpener(QMainWindow& mainWindow, CurveRecorder& recorder, const TForm1& form,
                           CurvesWindowMaker make)
    : mainWindow_(mainWindow), recorder_(recorder), form_(form), make_(std::move(make)),
      action_(new QAction(tr("实时曲线…"), this)) {
    EventHook::Install(&mainWindow_, QEvent::LanguageChange,
                       [this](QEvent*) { action_->setText(tr("实时曲线…")); });
    action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    action_->setShortcutContext(Qt::WindowShortcut);
    connect(action_, &QAction::triggered, this, &CurvesOpener::Open);
    mainWindow_.addAction(action_);
    if (auto* group = mainWindow_.findChild<QGroupBox*>(QString::fromLatin1(kLiveStatusGroup))) {
        group->addAction(action_);
        group->setContextMenuPolicy(Qt::ActionsContextMenu);
    }

    // A close of the main window may be refused; it is over once the window is hidden.
    EventHook::Install(&mainWindow_, QEvent::Close, [this](QEvent*) {
        // The hook runs before the close is decided, so the zero timer looks again once control is
        // back in the event loop.
        QTimer::singleShot(0, this, [this] {
            if (window_ && !mainWindow_.isVisible())
                window_->close();
        });
    });
}

CurvesOpener::~CurvesOpener() = default;

void CurvesOpener::Open() {
    const bool first = !window_;
    if (first) {
        window_ = make_(recorder_, form_, {.folder = folder_, .span = initial_.span});
        if (!window_)
            return;
        // Read on the first opening alone: later ones leave the window where the user put it.
        if (initial_.placeAndSize && FitsOnAScreen(*initial_.placeAndSize)) {
            window_->move(initial_.placeAndSize->topLeft());
            window_->resize(initial_.placeAndSize->size());
        }
    }
    window_->show();
    // Clears the minimized bit alone, so a maximized window comes back maximized.
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->raise();
    window_->activateWindow();
}

CurvesOpener::Setup CurvesOpener::CurrentSetup() const {
    if (!window_)
        return initial_;
    // Open gives these back to move(), which takes the frame's corner, and resize(), which leaves
    // the frame out.
    return {.placeAndSize = QRect(window_->frameGeometry().topLeft(), window_->size()),
            .span = static_cast<TimeWindow::Span>(window_->property(kCurvesSpanProperty).toInt())};
}

} // namespace veltrano

/*
 * Mirrors the form's work progress in a bar by rereading its whole state in Follow, at
 * construction, on each change signal and on a language change.
 */
#include "qt/ProgressView.h"

#include "qt/Translation.h"
#include "shell/Unit1.h"

#include <QAction>
#include <QPointer>

namespace veltrano {

ProgressView::ProgressView(TForm1& form, QWidget& window, QWidget* parent)
    : QProgressBar(parent), form_(form), cancel_(new QAction(this)) {
    setObjectName(QStringLiteral("WorkProgress"));
    setMaximumWidth(160);
    cancel_->setShortcut(QKeySequence(Qt::Key_Escape));
    cancel_->setShortcutContext(Qt::WindowShortcut);
    connect(cancel_, &QAction::triggered, this,
            [&form] { form.RunEvent([&form] { form.Progress().Cancel(); }); });
    window.addAction(cancel_);
    // The connection isn't undone here, so the guarded pointer turns the handler into a no-op once
    // the bar is deleted.
    form.Progress().Changed.Connect([self = QPointer<ProgressView>(this)] {
        if (self)
            self->Follow();
    });
    Follow();
}

void ProgressView::Follow() {
    const WorkProgress& progress = form_.Progress();
    setAccessibleName(tr("进度"));
    setToolTip(ShownText(progress.Note()));
    // Esc is the window's again once there is nothing to cancel.
    cancel_->setEnabled(progress.Cancellable());
    if (!progress.Running()) {
        hide();
        return;
    }
    // The range comes before the value because QProgressBar ignores values outside it. Zero steps
    // would show a busy indicator.
    setRange(0, progress.Steps());
    setValue(progress.Done());
    show();
}

void ProgressView::changeEvent(QEvent* event) {
    QProgressBar::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Follow();
}

} // namespace veltrano

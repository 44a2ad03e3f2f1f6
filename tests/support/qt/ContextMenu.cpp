#include "support/qt/ContextMenu.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace veltrano::testing {

std::vector<MenuItem> UseContextMenu(QWidget* widget, QPoint at, const QString& pick) {
    std::vector<MenuItem> items;
    bool opened = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || opened)
            return;
        opened = true;
        poll.stop();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(menu);
        QAction* picked = nullptr;
        const QList<QAction*> actions = menu->actions();
        for (int index = 0; index < actions.size(); ++index) {
            QAction* action = actions[index];
            QAccessibleInterface* item = accessible ? accessible->child(index) : nullptr;
            items.push_back({action->text(), item ? item->text(QAccessible::Name) : QString(),
                             action->isEnabled(), action->isCheckable(), action->isChecked()});
            if (!pick.isEmpty() && action->text() == pick)
                picked = action;
        }
        if (picked != nullptr)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(picked).center());
        else
            menu->close();
    });
    poll.start();
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &request);
    return items;
}

} // namespace veltrano::testing

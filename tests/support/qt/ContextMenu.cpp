/*
 * Drives context menus that block in their own event loop. Both entry functions start a 10 ms
 * timer first and then send the context menu event. The timer fires inside the menu's loop, reads
 * the items, and clicks or closes, which lets the event call return. The timer and the variables
 * its callback captures by reference are locals of the same call, so the callback cannot outlive
 * them.
 */
#include "support/qt/ContextMenu.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace veltrano::testing {

namespace {

// The menu's items as the user and assistive technology see them, and the one captioned
// `text`, if any.
std::vector<MenuItem> ReadMenu(QMenu* menu, const QString& text, QAction** found) {
    // `found` is written only on a match, so callers pass a pointer already set to null; of
    // several items with the same caption the last one wins.
    std::vector<MenuItem> items;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(menu);
    const QList<QAction*> actions = menu->actions();
    for (int index = 0; index < actions.size(); ++index) {
        QAction* action = actions[index];
        // Relies on the accessible children coming in the order of the actions. Without an
        // interface the name stays empty.
        QAccessibleInterface* item = accessible ? accessible->child(index) : nullptr;
        items.push_back({action->text(), item ? item->text(QAccessible::Name) : QString(),
                         action->isEnabled(), action->isCheckable(), action->isChecked()});
        // An empty text must match nothing, or it would pick a separator.
        if (!text.isEmpty() && action->text() == text)
            *found = action;
    }
    return items;
}

// An item to pick that the menu does not hold, or holds disabled, fails the test: a click on a
// disabled item would leave the menu open for good.
bool ClickablePick(const QString& pick, const QAction* picked) {
    // An empty pick leaves `picked` null and gives false without a failure, and the caller then
    // just closes the menu.
    if (!pick.isEmpty() && picked == nullptr)
        ADD_FAILURE() << "the menu has no item " << pick.toStdString();
    else if (picked != nullptr && !picked->isEnabled())
        ADD_FAILURE() << "the item " << pick.toStdString() << " is disabled";
    return picked != nullptr && picked->isEnabled();
}

void CloseEveryMenu() {
    // Closing a submenu makes its parent the active popup, so the menus close from the innermost
    // outwards.
    while (auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        open->close();
}

} // namespace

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
        // Stopped before the click, because the clicked command may run an event loop of its own
        // in which the timer would fire again.
        poll.stop();
        QAction* picked = nullptr;
        items = ReadMenu(menu, pick, &picked);
        if (ClickablePick(pick, picked))
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(picked).center());
        else
            menu->close();
    });
    poll.start();
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &request);
    // A menu that blocks has come and gone by now, so a flag still false means that no tick ever
    // saw one.
    if (!opened)
        ADD_FAILURE() << "no context menu opened";
    return items;
}

std::pair<std::vector<MenuItem>, std::vector<MenuItem>>
UseContextSubmenu(QWidget* widget, QPoint at, const QString& submenu, const QString& pick) {
    std::pair<std::vector<MenuItem>, std::vector<MenuItem>> items;
    // The first menu seen. Once its opener has been clicked, a tick that finds this same menu
    // active is too early, and a different menu is the submenu.
    QMenu* top = nullptr;
    bool done = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || done)
            return;
        if (top == nullptr) {
            top = menu;
            QAction* opener = nullptr;
            items.first = ReadMenu(menu, submenu, &opener);
            // Without such an item, or with one that opens nothing, the second list stays empty
            // and `done` turns later ticks away.
            if (opener == nullptr || opener->menu() == nullptr) {
                done = true;
                CloseEveryMenu();
                return;
            }
            // As the user opens it.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(opener).center());
            return;
        }
        if (menu == top)
            return;
        done = true;
        poll.stop();
        QAction* picked = nullptr;
        items.second = ReadMenu(menu, pick, &picked);
        if (ClickablePick(pick, picked))
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(picked).center());
        else
            CloseEveryMenu();
    });
    poll.start();
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &request);
    return items;
}

std::optional<MenuItem> ItemCaptioned(const std::vector<MenuItem>& items, const QString& text) {
    for (const MenuItem& item : items)
        if (item.text == text)
            return item;
    ADD_FAILURE() << "the menu has no item " << text.toStdString();
    return std::nullopt;
}

} // namespace veltrano::testing

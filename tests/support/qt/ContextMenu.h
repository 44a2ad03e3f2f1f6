#pragma once

#include <QPoint>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace veltrano::testing {

// An item of a context menu as the user and assistive technology see it; a separator has an
// empty text.
struct MenuItem {
    QString text;
    QString accessibleName;
    bool enabled = false;
    bool checkable = false;
    bool checked = false;
};

// Asks `widget` for its context menu at `at` (the widget's coordinates), reads the menu while
// it is open and then clicks the item captioned `pick`, or closes the menu when `pick` is
// empty. Returns the items as they were when it opened. An item to pick that the menu does not
// hold, or holds disabled, is a test failure, and the menu is closed: a click on a disabled
// item would leave it open for good.
std::vector<MenuItem> UseContextMenu(QWidget* widget, QPoint at, const QString& pick = {});

// The same through a submenu: `submenu` is opened from the context menu, its items are read,
// and `pick` is clicked there (or the menus closed when it is empty). Returns the items of the
// context menu, then those of the submenu; the second list is empty when there is no such
// submenu.
std::pair<std::vector<MenuItem>, std::vector<MenuItem>>
UseContextSubmenu(QWidget* widget, QPoint at, const QString& submenu, const QString& pick = {});

// The item captioned `text`, or nothing (and a test failure) when the menu has none.
std::optional<MenuItem> ItemCaptioned(const std::vector<MenuItem>& items, const QString& text);

} // namespace veltrano::testing

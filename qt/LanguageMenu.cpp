/*
 * Gives a widget a context menu whose submenu lists the languages, and hands the chosen one to a
 * callback. The current language is asked for each time the menu is built, so the tick needs no
 * updating here.
 */
#include "qt/LanguageMenu.h"

#include <QActionGroup>
#include <QMenu>
#include <QWidget>

#include <array>
#include <utility>

namespace veltrano {

namespace {

// Each language in its own words.
const std::array<std::pair<Language, QString>, 2> kLanguages{{
    {Language::Chinese, QStringLiteral("中文")},
    {Language::English, QStringLiteral("English")},
}};

} // namespace

const QString LanguageMenu::kItemText = QStringLiteral("Language / 语言");

LanguageMenu::LanguageMenu(std::function<Language()> current, Choose choose, QObject* parent)
    : QObject(parent), current_(std::move(current)), choose_(std::move(choose)) {}

void LanguageMenu::AddTo(QWidget& widget) {
    // Qt emits customContextMenuRequested only under this policy.
    widget.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&widget, &QWidget::customContextMenuRequested, this,
            [this, &widget](const QPoint& at) { ShowMenu(widget, at); });
}

void LanguageMenu::ShowMenu(QWidget& widget, const QPoint& at) {
    QMenu menu(&widget);
    QMenu* languages = menu.addMenu(kItemText);
    // An action group is exclusive by default, so one language at a time is ticked.
    auto* group = new QActionGroup(languages);
    for (const auto& [language, name] : kLanguages) {
        QAction* item = languages->addAction(name);
        item->setCheckable(true);
        item->setChecked(language == current_());
        item->setData(static_cast<int>(language));
        group->addAction(item);
    }
    // The choice is made once the menu has closed: every window is shown anew.
    const QAction* chosen = menu.exec(widget.mapToGlobal(at));
    // Closing the menu without a choice gives null. An action without data is passed over, as
    // toInt would turn it into 0, which could pass for a language.
    if (chosen != nullptr && chosen->data().isValid())
        choose_(static_cast<Language>(chosen->data().toInt()));
}

} // namespace veltrano

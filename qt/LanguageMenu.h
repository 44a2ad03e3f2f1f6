#pragma once

#include "qt/Translation.h"

#include <QObject>

#include <functional>

class QWidget;

namespace veltrano {

// The item "Language / 语言" with "中文" and "English", in the context menu of the window's
// background and of its status bar. It reads the same in both languages, so that whoever
// opened the wrong one finds the way back.
class LanguageMenu : public QObject {
    Q_OBJECT

public:
    using Choose = std::function<void(Language)>;

    // `current` tells which language to tick; `choose` makes the choice.
    LanguageMenu(std::function<Language()> current, Choose choose, QObject* parent = nullptr);

    // The context menu of `widget` holds the item.
    void AddTo(QWidget& widget);

    static const QString kItemText;

private:
    void ShowMenu(QWidget& widget, const QPoint& at);

    std::function<Language()> current_;
    Choose choose_;
};

} // namespace veltrano

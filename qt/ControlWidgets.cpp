#include "qt/ControlWidgets.h"

#include "qt/EventHook.h"
#include "qt/GridView.h"
#include "qt/IndicatorWidget.h"
#include "qt/LogView.h"
#include "qt/QtText.h"
#include "qt/Translation.h"
#include "shell/Unit1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStatusBar>

#include <memory>
#include <stdexcept>

namespace veltrano {

QString StaleDescription() {
    return QCoreApplication::translate("ControlWidgets", "数值已过时：设备无应答");
}

namespace {

// A stale value is drawn in the colours of a disabled one, which every style greys, yet the
// widget stays enabled: it is still there to be read, and assistive technology is told why it
// looks so.
void ShowStale(QWidget& widget, bool stale) {
    if (widget.property("stale").toBool() == stale)
        return;
    widget.setProperty("stale", stale);
    if (stale) {
        QPalette palette = widget.palette();
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            const QColor grey = palette.color(QPalette::Disabled, role);
            palette.setColor(QPalette::Active, role, grey);
            palette.setColor(QPalette::Inactive, role, grey);
        }
        widget.setPalette(palette);
        widget.setAccessibleDescription(StaleDescription());
    } else {
        widget.setPalette(QPalette()); // back to the palette it inherits
        widget.setAccessibleDescription(QString());
    }
}

// Runs `show` whenever the control changes or the language does, for as long as the widget
// exists, and once now. Visibility and staleness are followed here for every kind.
template <typename W, typename Show> void Follow(Control& control, W* widget, Show show) {
    const auto apply = [&control, target = QPointer<W>(widget), show] {
        if (target == nullptr)
            return;
        if (target->isHidden() == control.Visible())
            target->setVisible(control.Visible());
        ShowStale(*target, control.Stale());
        show(target.data());
    };
    control.Changed.Connect(apply);
    EventHook::Install(widget, QEvent::LanguageChange, [apply](QEvent*) { apply(); });
    apply();
}

QWidget* MakeGroup(GroupBox& group, QWidget* parent) {
    auto* widget = new QGroupBox(parent);
    // A group covers whatever was laid under it.
    widget->setAutoFillBackground(true);
    Follow(group, widget, [&group](QGroupBox* w) { w->setTitle(ShownText(group.Caption())); });
    return widget;
}

QWidget* MakeLabel(Label& label, QWidget* parent) {
    auto* widget = new QLabel(parent);
    widget->setTextFormat(Qt::PlainText);
    widget->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Follow(label, widget, [&label](QLabel* w) { w->setText(ShownText(label.Caption())); });
    return widget;
}

QWidget* MakeEdit(Edit& edit, QWidget* parent) {
    auto* widget = new QLineEdit(parent);
    widget->setReadOnly(edit.ReadOnly());
    QObject::connect(widget, &QLineEdit::textEdited, widget,
                     [&edit](const QString& text) { edit.SetText(ToStdString(text)); });
    Follow(edit, widget, [&edit](QLineEdit* w) {
        const QString text = ToQString(edit.Text());
        if (w->text() != text)
            w->setText(text);
    });
    return widget;
}

QStringList ItemsOf(const QComboBox& combo) {
    QStringList items;
    for (int index = 0; index < combo.count(); ++index)
        items << combo.itemText(index);
    return items;
}

void ShowCombo(const ComboBox& combo, QComboBox& widget) {
    const QSignalBlocker block(widget);
    QStringList items;
    for (const auto& item : combo.Items())
        items << ShownText(item);
    if (ItemsOf(widget) != items) {
        widget.clear();
        widget.addItems(items);
    }
    if (widget.currentIndex() != combo.ItemIndex())
        widget.setCurrentIndex(combo.ItemIndex());
    const QString text = ShownText(combo.Text());
    if (widget.isEditable() && widget.currentText() != text)
        widget.setEditText(text);
}

// What the user typed or picked, as the model knows it: an item reads in the model as designed,
// whatever language the list shows it in.
std::string ModelTextOf(const ComboBox& combo, const QString& shown) {
    for (const auto& item : combo.Items())
        if (ShownText(item) == shown)
            return item;
    return ToStdString(shown);
}

// Entering a drop-down is the user moving there: the window coming back to the front or a
// closing list handing the focus back are not.
bool IsEntry(const QEvent* event) {
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

QWidget* MakeCombo(ComboBox& combo, TForm1& form, QWidget* parent) {
    auto* widget = new QComboBox(parent);
    // An edit of its own makes the box editable as setEditable(true) does, without building
    // the drop-down list and measuring every item for a size the design already gives; the
    // list is made when it is first opened.
    if (combo.Style() == ComboStyle::Editable)
        widget->setLineEdit(new QLineEdit(widget));
    // Typed texts never become items of their own.
    widget->setInsertPolicy(QComboBox::NoInsert);
    widget->setMaxVisibleItems(8);

    // Set while user input is being written into the model, so the model's echo does not
    // rewrite the widget under the user's cursor.
    const auto guard = std::make_shared<bool>(false);
    // The model's own changes reach the widget with its signals blocked (ShowCombo), so
    // these two only ever carry what the user did.
    QObject::connect(widget, &QComboBox::currentIndexChanged, widget, [&combo, guard](int index) {
        const QScopedValueRollback writing(*guard, true);
        combo.UserSetItemIndex(index);
    });
    QObject::connect(widget, &QComboBox::editTextChanged, widget,
                     [&combo, guard, widget](const QString& text) {
                         if (!widget->isEditable())
                             return;
                         const QScopedValueRollback writing(*guard, true);
                         combo.UserSetText(ModelTextOf(combo, text));
                     });
    QObject::connect(widget, &QComboBox::activated, widget,
                     [&combo, &form] { form.RunEvent([&combo] { combo.Click(); }); });
    EventHook::Install(widget, QEvent::FocusIn, [&combo, &form](QEvent* event) {
        if (IsEntry(event))
            form.RunEvent([&combo] { combo.Enter(); });
    });
    Follow(combo, widget, [&combo, guard](QComboBox* w) {
        if (!*guard)
            ShowCombo(combo, *w);
    });
    return widget;
}

QWidget* MakeCheckBox(CheckBox& check, QWidget* parent) {
    auto* widget = new QCheckBox(parent);
    // clicked() comes from the user only; toggled() would echo the model's own changes.
    QObject::connect(widget, &QCheckBox::clicked, widget,
                     [&check](bool checked) { check.SetChecked(checked); });
    Follow(check, widget, [&check](QCheckBox* w) {
        const QSignalBlocker block(w);
        w->setText(ShownText(check.Caption()));
        w->setChecked(check.Checked());
    });
    return widget;
}

QWidget* MakeButton(Button& button, TForm1& form, QWidget* parent) {
    auto* widget = new QPushButton(parent);
    widget->setAutoDefault(false);
    QObject::connect(widget, &QPushButton::clicked, widget,
                     [&button, &form] { form.RunEvent([&button] { button.Click(); }); });
    Follow(button, widget, [&button](QPushButton* w) { w->setText(ShownText(button.Caption())); });
    return widget;
}

QWidget* MakeShape(Shape& shape, QWidget* parent) {
    auto* widget = new IndicatorWidget(shape.Form(), parent);
    Follow(shape, widget, [&shape](IndicatorWidget* w) {
        const Color fill = shape.Brush();
        w->SetFill(QColor(fill.red, fill.green, fill.blue));
    });
    return widget;
}

QWidget* MakeMemo(Memo& memo, TForm1& form, QWidget* parent) {
    auto* widget = new LogView(memo, form, parent);
    Follow(memo, widget, [](LogView*) {});
    return widget;
}

QWidget* MakeStatusBar(StatusBar& bar, QWidget* parent) {
    auto* widget = new QStatusBar(parent);
    const auto& widths = MainWindowDesign().statusPanelWidths;
    std::vector<QPointer<QLabel>> panels;
    for (int index = 0; index < StatusBar::kPanelCount; ++index) {
        auto* panel = new QLabel(widget);
        panel->setObjectName(QStringLiteral("%1.Panel%2").arg(ToQString(bar.Name())).arg(index));
        panel->setTextFormat(Qt::PlainText);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setFixedWidth(widths.at(static_cast<std::size_t>(index)));
        widget->addWidget(panel);
        panels.emplace_back(panel);
    }
    Follow(bar, widget, [&bar, panels](QStatusBar*) {
        for (int index = 0; index < StatusBar::kPanelCount; ++index)
            if (const auto& panel = panels[static_cast<std::size_t>(index)])
                panel->setText(ShownText(bar.Panel(index)));
    });
    return widget;
}

QWidget* MakeDivider(Control& panel, QWidget* parent) {
    auto* widget = new QFrame(parent);
    const auto& bounds = panel.Design().bounds;
    widget->setFrameShape(bounds.width >= bounds.height ? QFrame::HLine : QFrame::VLine);
    widget->setFrameShadow(QFrame::Sunken);
    Follow(panel, widget, [](QFrame*) {});
    return widget;
}

template <typename W> QWidget* MakePlain(Control& control, QWidget* parent) {
    auto* widget = new W(parent);
    Follow(control, widget, [](W*) {});
    return widget;
}

QWidget* MakeWidget(Control& control, TForm1& form, QWidget* parent) {
    switch (control.Kind()) {
    case ControlKind::GroupBox:
        return MakeGroup(static_cast<GroupBox&>(control), parent);
    case ControlKind::Label:
        return MakeLabel(static_cast<Label&>(control), parent);
    case ControlKind::Edit:
        return MakeEdit(static_cast<Edit&>(control), parent);
    case ControlKind::ComboBox:
        return MakeCombo(static_cast<ComboBox&>(control), form, parent);
    case ControlKind::CheckBox:
        return MakeCheckBox(static_cast<CheckBox&>(control), parent);
    case ControlKind::Button:
        return MakeButton(static_cast<Button&>(control), form, parent);
    case ControlKind::Shape:
        return MakeShape(static_cast<Shape&>(control), parent);
    case ControlKind::Memo:
        return MakeMemo(static_cast<Memo&>(control), form, parent);
    case ControlKind::Grid: {
        auto* widget = new GridView(static_cast<Grid&>(control), form, parent);
        Follow(control, widget, [](GridView*) {});
        return widget;
    }
    case ControlKind::StatusBar:
        return MakeStatusBar(static_cast<StatusBar&>(control), parent);
    case ControlKind::Panel:
        return MakeDivider(control, parent);
    case ControlKind::Image:
        return MakePlain<QLabel>(control, parent);
    case ControlKind::ProgressBar:
        return MakePlain<QProgressBar>(control, parent);
    case ControlKind::Timer:
        break;
    }
    throw std::logic_error("Control " + control.Name() + " has no widget");
}

} // namespace

QWidget* CreateControlWidget(Control& control, TForm1& form, QWidget* parent) {
    QWidget* widget = MakeWidget(control, form, parent);
    const auto& design = control.Design();
    widget->setObjectName(ToQString(design.name));
    if (!design.accessibleName.empty()) {
        const auto name = [widget, accessibleName = design.accessibleName] {
            widget->setAccessibleName(ShownAccessibleName(accessibleName));
        };
        EventHook::Install(widget, QEvent::LanguageChange, [name](QEvent*) { name(); });
        name();
    }
    if (design.font.pixelSize > 0 || design.font.bold) {
        QFont font = widget->font();
        if (design.font.pixelSize > 0)
            font.setPixelSize(design.font.pixelSize);
        font.setBold(design.font.bold);
        widget->setFont(font);
    }
    return widget;
}

} // namespace veltrano

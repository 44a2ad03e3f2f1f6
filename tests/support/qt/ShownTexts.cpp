/*
 * Walks a window twice, looking for texts that are still Chinese. The first pass reads the
 * properties of each widget according to its type, the second follows the accessibility tree from
 * the window down. Both hand their strings to one UntranslatedTexts, which drops the acceptable
 * ones and keeps the rest in two lists: every finding with its place, and each distinct text once.
 * Report joins the two, so it is complete only after the walk.
 */
#include "support/qt/ShownTexts.h"

#include "qt/CurveChart.h"
#include "qt/LanguageMenu.h"

#include <QAbstractAxis>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QValueAxis>

#include <algorithm>
#include <functional>

namespace veltrano::testing {

bool HasChinese(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        // The last range holds the full-width forms, so a Latin caption ending in the colon U+FF1A
        // counts as Chinese too.
        const char16_t u = c.unicode();
        return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) ||
               (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFFEF);
    });
}

bool NamesALanguage(const QString& text) {
    // Only the whole text is excused; a longer sentence that contains the name is still reported.
    return text == LanguageMenu::kItemText || text == QStringLiteral("中文");
}

void UntranslatedTexts::Check(const QString& text, const QString& where) {
    if (!HasChinese(text) || NamesALanguage(text))
        return;
    // One call with both arguments fills the pattern in a single pass, so a "%2" inside the text
    // itself is left alone. A text found in three places gives three lines here but one entry in
    // texts_.
    found_ << QStringLiteral("%1  (%2)").arg(text, where);
    if (!texts_.contains(text))
        texts_ << text;
}

QString UntranslatedTexts::Report() const {
    QString report = found_.join(QLatin1Char('\n'));
    report += QStringLiteral("\n\nEntries to translate (qt/translations/window_model_en.ts, or "
                             "a pattern in qt/ComposedTexts.cpp for a composed text):\n");
    // Escaping keeps a text with "<" or "&" valid inside the XML of the entry.
    for (const QString& text : texts_)
        report += QStringLiteral("    <message>\n        <source>%1</source>\n        "
                                 "<translation type=\"unfinished\"></translation>\n    "
                                 "</message>\n")
                      .arg(text.toHtmlEscaped());
    return report;
}

namespace {

QString Where(const QWidget& widget, const char* what) {
    const QString name = widget.objectName().isEmpty()
                             ? QString::fromLatin1(widget.metaObject()->className())
                             : widget.objectName();
    return QStringLiteral("%1, %2").arg(name, QString::fromLatin1(what));
}

// The type tests are independent rather than exclusive, because a widget may match several: a
// QTableWidget gives its column titles in one block and its cells in the item view block. Unset
// properties are empty strings, which Check ignores.
void CheckWidget(const QWidget& widget, UntranslatedTexts& untranslated) {
    const auto check = [&](const QString& text, const char* what) {
        untranslated.Check(text, Where(widget, what));
    };
    check(widget.windowTitle(), "window title");
    check(widget.accessibleName(), "accessible name");
    check(widget.accessibleDescription(), "accessible description");
    check(widget.toolTip(), "tool tip");
    check(widget.statusTip(), "status tip");
    check(widget.whatsThis(), "what's this");
    for (const QAction* action : widget.actions()) {
        check(action->text(), "action");
        // Qt derives an action's tool tip from its text when none is set, so one untranslated
        // action can be found twice.
        check(action->toolTip(), "action tool tip");
    }
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        check(label->text(), "text");
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        check(button->text(), "text");
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget))
        check(group->title(), "title");
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
        check(edit->text(), "text");
        check(edit->placeholderText(), "placeholder");
    }
    if (const auto* bar = qobject_cast<const QProgressBar*>(&widget))
        check(bar->text(), "text");
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        check(combo->currentText(), "text");
        for (int item = 0; item < combo->count(); ++item)
            check(combo->itemText(item), "item");
    }
    if (const auto* table = qobject_cast<const QTableWidget*>(&widget)) {
        for (int column = 0; column < table->columnCount(); ++column)
            if (const QTableWidgetItem* header = table->horizontalHeaderItem(column))
                check(header->text(), "column title");
    }
    // Reading the model instead of the painted view also covers rows scrolled out of sight. Only
    // top-level rows are visited, and a role without data yields an empty string.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(&widget); view && view->model()) {
        const QAbstractItemModel& model = *view->model();
        for (int row = 0; row < model.rowCount(); ++row)
            for (int column = 0; column < model.columnCount(); ++column) {
                const QModelIndex index = model.index(row, column);
                for (const int role : {int(Qt::DisplayRole), int(Qt::AccessibleTextRole),
                                       int(Qt::AccessibleDescriptionRole), int(Qt::ToolTipRole)})
                    check(index.data(role).toString(), "row");
            }
    }
    // Axes, legend markers and series are not widgets, so the search for child widgets never
    // reaches them; they are read through the chart.
    if (const auto* chart = qobject_cast<const CurveChart*>(&widget)) {
        check(chart->chart()->title(), "chart title");
        check(chart->HoverText(), "hover text");
        for (const QAbstractAxis* axis : chart->chart()->axes()) {
            check(axis->titleText(), "axis title");
            if (const auto* values = qobject_cast<const QValueAxis*>(axis))
                check(values->labelFormat(), "axis labels");
        }
        for (const QLegendMarker* marker : chart->chart()->legend()->markers())
            check(marker->label(), "legend");
        for (const QAbstractSeries* series : chart->chart()->series())
            check(series->name(), "series");
    }
}

// Every object of the tree assistive technology reads.
void CheckAccessible(QAccessibleInterface* node, UntranslatedTexts& untranslated, int depth) {
    // A child may be null, or no longer valid. The window is depth 0, so levels 0 to 12 are read
    // and the recursion stays bounded.
    if (node == nullptr || !node->isValid() || depth > 12)
        return;
    // Some nodes, such as the cells of a table, have no QObject behind them and are reported as
    // "item".
    const QString where =
        QStringLiteral("accessible %1")
            .arg(node->object() ? node->object()->objectName() : QStringLiteral("item"));
    for (const auto text :
         {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help})
        untranslated.Check(node->text(text), where);
    for (int child = 0; child < node->childCount(); ++child)
        CheckAccessible(node->child(child), untranslated, depth + 1);
}

} // namespace

void CheckShownTexts(QWidget& window, UntranslatedTexts& untranslated) {
    CheckWidget(window, untranslated);
    // findChildren descends through all levels, hidden widgets included, but leaves out the window
    // itself, hence the separate call before it.
    for (const QWidget* widget : window.findChildren<QWidget*>())
        CheckWidget(*widget, untranslated);
    CheckAccessible(QAccessible::queryAccessibleInterface(&window), untranslated, 0);
}

} // namespace veltrano::testing

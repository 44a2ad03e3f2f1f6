// The window and the curves window in Chinese and in English, as they are drawn, switched at
// once; the language item of the context menus; a saved log in the language shown.
#include "qt/Application.h"
#include "qt/CurveChart.h"
#include "qt/CurvesOpener.h"
#include "qt/CurvesWindow.h"
#include "qt/GridView.h"
#include "qt/LanguageMenu.h"
#include "qt/LogView.h"
#include "qt/Translation.h"
#include "support/qt/ContextMenu.h"
#include "support/qt/FileDialogAnswer.h"
#include "support/qt/QtPrinters.h"
#include "support/qt/ViewFixture.h"

#include <QAbstractAxis>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include <gtest/gtest.h>

namespace veltrano::testing {
namespace {

// The widget's pixels are those of `reference`, a plain widget of its kind given the same
// size, font and text: the text is drawn, and nothing else differs. `top` limits the
// comparison to the widget's upper rows (a group's title, above its controls).
bool DrawnAs(QWidget& widget, QWidget& reference, int top = 0) {
    // Font and size are copied before either widget is grabbed, as a difference in one of them
    // would move pixels even where the text is right.
    reference.setFont(widget.font());
    reference.resize(widget.size());
    const QRect area = top > 0 ? QRect(0, 0, widget.width(), top) : widget.rect();
    // Both images are brought to one format, so that the comparison is of colours and not of how
    // they are stored.
    const auto pixels = [&area](QWidget& drawn) {
        return drawn.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    };
    return pixels(widget) == pixels(reference);
}

// Compares the whole button with a fresh one holding `text`. A caption that is set but drawn cut
// or in another style fails here, which a check of text() would miss.
bool ButtonDrawn(QPushButton& button, const QString& text) {
    QPushButton reference(text);
    // An auto-default button can reserve room for an extra frame, which would shift the pixels, so
    // the reference is fixed to have none.
    reference.setAutoDefault(false);
    return DrawnAs(button, reference);
}

// Compares just the strip that holds the title, since the reference has no child controls. With a
// font 16 pixels high the strip is the top 18 rows.
bool GroupTitleDrawn(QGroupBox& group, const QString& title) {
    QGroupBox reference(title);
    // The reference fills its background from its palette, so pixels that the style leaves
    // unpainted have a defined colour to compare.
    reference.setAutoFillBackground(true);
    return DrawnAs(group, reference, group.fontMetrics().height() + 2);
}

class LanguageViewTest : public ViewFixture {
protected:
    // Finds a widget by object name and type, and gives null if either does not match. The default
    // type suits checks that need no more than a QWidget, such as its accessible name.
    template <typename W = QWidget> W* Widget(const char* name) const {
        return view.findChild<W*>(QString::fromLatin1(name));
    }
};

TEST_F(LanguageViewTest, TheWindowIsDrawnInTheLanguageChosenAtOnce) {
    auto* toggle = Widget<QPushButton>("btn_Com");
    auto* portGroup = Widget<QGroupBox>("GroupBox26");
    auto* mode = Widget<QComboBox>("cbb_moshi");
    auto* panel0 = Widget<QLabel>("StatusBar1.Panel0");
    ASSERT_TRUE(toggle && portGroup && mode && panel0);
    // With the port closed, the click below puts a message in the status bar. That gives the test
    // a text set while running, besides the captions of the design, to follow through the
    // switches.
    comm.open = false;
    form.RunEvent([&] { tool.version.Button26.Click(); });
    ASSERT_EQ(form.StatusBar1.Panel(0), "串口未打开");

    struct Shown {
        const char* toggle;
        const char* group;
        const char* panel0;
        const char* mode;
        const char* address;
        const char* counter;
        const char* gridTitle;
    };
    const Shown chinese{"打开串口", "打开串口", "串口未打开", "自动识别层高模式",
                        "设备ID",   "读取",     "物理层"};
    const Shown english{"Open port", "Open port",     "Port not open", "Automatic heights",
                        "Device ID", "Requests sent", "Phys."};
    // The widgets found above are read again on each call, so the same objects must change their
    // texts. A switch that built new widgets would not pass.
    const auto expectShown = [&](const Shown& shown) {
        EXPECT_EQ(toggle->text(), QString::fromUtf8(shown.toggle));
        EXPECT_TRUE(ButtonDrawn(*toggle, QString::fromUtf8(shown.toggle)));
        EXPECT_TRUE(GroupTitleDrawn(*portGroup, QString::fromUtf8(shown.group)));
        EXPECT_EQ(panel0->text(), QString::fromUtf8(shown.panel0));
        EXPECT_EQ(mode->currentText(), QString::fromUtf8(shown.mode));
        EXPECT_EQ(Widget("Edit3")->accessibleName(), QString::fromUtf8(shown.address));
        EXPECT_EQ(Widget("Edit75")->accessibleName(), QString::fromUtf8(shown.counter));
        EXPECT_EQ(Widget<GridView>("AdvStringGrid1")->horizontalHeaderItem(0)->text(),
                  QString::fromUtf8(shown.gridTitle));
    };
    {
        SCOPED_TRACE("Chinese");
        expectShown(chinese);
    }
    // Constructing the Translation makes the switch. No events are processed before the check, so
    // the texts must already be changed when the constructor returns.
    auto language = std::make_unique<Translation>(Language::English);
    {
        SCOPED_TRACE("English, at once");
        expectShown(english);
    }
    // The way back goes through Use on the same object, and must restore the Chinese texts in
    // full, the status message included.
    language->Use(Language::Chinese);
    {
        SCOPED_TRACE("Chinese again");
        expectShown(chinese);
    }
}

// The design's places are the Chinese texts' sizes: an English text that needs more room is
// cut where it is drawn.
TEST_F(LanguageViewTest, EveryEnglishTextFitsItsPlace) {
    const Translation english(Language::English);
    // Texts that do not fit are gathered, not failed one by one, so a single run names them
    // together with their widgets.
    QStringList cut;
    const auto check = [&cut](const QWidget& widget, const QString& text, int room) {
        // A text exactly as wide as its room passes: with a room of 88 pixels, 88 fits and 89 is
        // reported.
        if (widget.fontMetrics().horizontalAdvance(text) > room)
            cut << QStringLiteral("%1 \"%2\"").arg(widget.objectName(), text);
    };
    for (QWidget* widget : view.findChildren<QWidget*>()) {
        // Widgets that would stay hidden when the view is shown are passed over, as are unnamed
        // ones, which the report could not identify.
        if (!widget->isVisibleTo(&view) || widget->objectName().isEmpty())
            continue;
        // The room is the widget's width less what the style takes for itself. A button 100 pixels
        // wide in a style with a margin of 6 leaves 88 for its text.
        const QStyle* style = widget->style();
        if (auto* label = qobject_cast<QLabel*>(widget))
            check(*label, label->text(), label->contentsRect().width());
        else if (auto* check_ = qobject_cast<QCheckBox*>(widget))
            check(*check_, check_->text(),
                  check_->width() - style->pixelMetric(QStyle::PM_IndicatorWidth) -
                      style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing));
        else if (auto* button = qobject_cast<QPushButton*>(widget))
            check(*button, button->text(),
                  button->width() - 2 * style->pixelMetric(QStyle::PM_ButtonMargin));
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            check(*group, group->title(), group->width());
        else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            // The style is asked for the edit field of this combo box, which leaves out the arrow
            // and the frame. It needs to know whether the box is editable, as the field's place
            // can depend on that.
            QStyleOptionComboBox box;
            box.initFrom(combo);
            box.editable = combo->isEditable();
            const int room =
                style
                    ->subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxEditField, combo)
                    .width();
            // Each item is measured, not just the current one, because choosing it puts it in the
            // same field.
            for (int item = 0; item < combo->count(); ++item)
                check(*combo, combo->itemText(item), room);
        } else if (auto* grid = qobject_cast<QTableWidget*>(widget)) {
            const int margins = 2 * style->pixelMetric(QStyle::PM_HeaderMargin);
            for (int column = 0; column < grid->columnCount(); ++column)
                check(*grid->horizontalHeader(), grid->horizontalHeaderItem(column)->text(),
                      grid->columnWidth(column) - margins);
        }
    }
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

// The model keeps its designed words: a choice made in English reads in Chinese there.
TEST_F(LanguageViewTest, AChoiceMadeInEnglishReachesTheModelInItsWords) {
    const Translation english(Language::English);
    auto* mode = Widget<QComboBox>("cbb_moshi");
    ASSERT_EQ(mode->itemText(1), "Configured heights");
    // Choosing by index shows the English item, while the model must receive the Chinese words at
    // the same position.
    mode->setCurrentIndex(1);
    EXPECT_EQ(tool.workingParameters.cbb_moshi.Text(), "手动配置层高模式");
    // Text typed into the field takes another path than a chosen item. It too must be matched to
    // its item, here index 0, and reach the model in Chinese.
    mode->setEditText(QStringLiteral("Automatic heights"));
    EXPECT_EQ(tool.workingParameters.cbb_moshi.Text(), "自动识别层高模式");
    EXPECT_EQ(tool.workingParameters.cbb_moshi.ItemIndex(), 0);
}

TEST_F(LanguageViewTest, TheLogShowsAndCopiesItsPrefixesInTheLanguage) {
    // With the port open the click sends a request, which is the first line of the log. The
    // received bytes make the second.
    comm.open = true;
    form.RunEvent([&] { tool.version.Button26.Click(); });
    comm.Receive(Bytes("01 03 02 01 02 39 D5"));
    auto* log = Widget<LogView>("Memo_MSG");
    log->selectAll();
    EXPECT_TRUE(log->SelectedText().startsWith(QStringLiteral("串口发送：01 03 00 FF")));
    const Translation english(Language::English);
    // The lines were logged while Chinese was shown, so English prefixes here mean that the prefix
    // follows the language at the time of reading. Selecting again keeps the test independent of
    // what the switch does to a selection.
    log->selectAll();
    EXPECT_EQ(log->SelectedText(),
              QStringLiteral("Sent: 01 03 00 FF 00 01 B4 3A \nReceived: 01 03 02 01 02 39 D5 "));
    EXPECT_EQ(log->model()->index(0, 0).data().toString(),
              QStringLiteral("Sent: 01 03 00 FF 00 01 B4 3A "));
}

TEST_F(LanguageViewTest, TheCurvesWindowIsDrawnInTheLanguage) {
    CurvesOpener opener{view, tool.liveCurves, form, MakeCurvesWindow};
    opener.Open();
    // The cast holds because the opener was given MakeCurvesWindow to create its window.
    auto& window = static_cast<CurvesWindow&>(*opener.Window());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Looks the button up by either caption, so the same call works before and after the switch.
    // It gives null if the button shows neither.
    const auto pause = [&window] {
        for (auto* button : window.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("暂停") ||
                button->text() == QStringLiteral("Pause"))
                return button;
        // The cast keeps both returns of the lambda at one type; a bare nullptr would not compile
        // with the deduced return type.
        return static_cast<QPushButton*>(nullptr);
    };
    ASSERT_NE(pause(), nullptr);
    EXPECT_TRUE(ButtonDrawn(*pause(), QStringLiteral("暂停")));
    const CurveChart& position = *window.Charts().front();
    const auto axisTitles = [&position] {
        QStringList titles;
        for (const QAbstractAxis* axis : position.chart()->axes(Qt::Vertical))
            titles << axis->titleText();
        return titles;
    };
    const auto legend = [&position] {
        QStringList names;
        // Hidden markers are left out, so the list is what the user sees in the legend.
        for (const QLegendMarker* marker : position.chart()->legend()->markers())
            if (marker->isVisible())
                names << marker->label();
        return names;
    };
    EXPECT_EQ(axisTitles(), (QStringList{QStringLiteral("高度 (m)"), QStringLiteral("楼层")}));
    EXPECT_EQ(legend(), (QStringList{QStringLiteral("高度 (m)"), QStringLiteral("当前楼层")}));

    // The switch comes while the window is open, so its titles, legend and button must change in
    // place.
    const Translation english(Language::English);
    EXPECT_EQ(window.windowTitle(), "Live curves");
    EXPECT_EQ(pause()->text(), "Pause");
    EXPECT_TRUE(ButtonDrawn(*pause(), QStringLiteral("Pause")));
    EXPECT_EQ(axisTitles(), (QStringList{QStringLiteral("Height (m)"), QStringLiteral("Floor")}));
    EXPECT_EQ(legend(),
              (QStringList{QStringLiteral("Height (m)"), QStringLiteral("Current floor")}));
    EXPECT_EQ(position.accessibleName(), "Position");
    EXPECT_EQ(window.findChild<QComboBox*>()->itemText(0), "1 minute");
    // Index 1 is the floor axis, second in the titles checked above. Its labels have no decimals,
    // so 3.0 reads as 3.
    auto* floorAxis = qobject_cast<QValueAxis*>(position.chart()->axes(Qt::Vertical).at(1));
    ASSERT_NE(floorAxis, nullptr);
    EXPECT_EQ(floorAxis->labelFormat(), "%.0f");
    // The panel is named by the main window's captions, in English too.
    QStringList panel;
    for (const auto* value : window.findChildren<QLineEdit*>())
        panel << value->accessibleName();
    EXPECT_TRUE(panel.contains(QStringLiteral("Floor"))) << panel.join(", ").toStdString();
    EXPECT_TRUE(panel.contains(QStringLiteral("Stuck floor"))) << panel.join(", ").toStdString();
}

// The item reads the same in both languages, in the menus of the background and the status
// bar, and the choice is remembered.
TEST(LanguageMenuTest, TheBackgroundAndTheStatusBarOfferTheLanguages) {
    // Declared before the application, the folder is destroyed after it, so the settings file has
    // a place for as long as the application runs.
    const QTemporaryDir folder;
    const QString settingsFile = folder.filePath(QStringLiteral("veltrano.conf"));
    // No language is given and the new folder holds no settings yet, so the application starts in
    // its default, which the tick on 中文 below shows to be Chinese.
    Application tool({.language = {}, .resetSettings = false, .settingsFile = settingsFile});
    tool.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tool.View()));
    auto* background = tool.View().ClientArea();
    auto* statusBar = tool.View().statusBar();
    // Left of the first group, below the design's last control: no control there.
    const QPoint empty(8, background->height() - 8);

    // Both lists describe the menus as they opened, before the choice took effect. That is why 中文
    // is still ticked although English has just been chosen.
    const auto [menu, languages] =
        UseContextSubmenu(background, empty, LanguageMenu::kItemText, QStringLiteral("English"));
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].text, LanguageMenu::kItemText);
    ASSERT_EQ(languages.size(), 2u);
    EXPECT_EQ(languages[0].text, "中文");
    EXPECT_TRUE(languages[0].checked);
    EXPECT_EQ(languages[1].text, "English");
    EXPECT_FALSE(languages[1].checked);
    EXPECT_EQ(tool.ShownLanguage(), Language::English);
    EXPECT_EQ(tool.View().findChild<QPushButton*>(QStringLiteral("btn_Com"))->text(), "Open port");
    // A separate QSettings object reads the value by the file's path, so the choice must have been
    // stored while the application is still running.
    EXPECT_EQ(QSettings(settingsFile, QSettings::IniFormat).value("language").toString(), "en");

    // The second round starts from the status bar with English shown. Its tick on English confirms
    // the first choice, and choosing 中文 undoes it.
    const auto [again, ticked] = UseContextSubmenu(statusBar, QPoint(20, 5),
                                                   LanguageMenu::kItemText, QStringLiteral("中文"));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].text, LanguageMenu::kItemText) << "the same words in English";
    ASSERT_EQ(ticked.size(), 2u);
    EXPECT_TRUE(ticked[1].checked);
    EXPECT_EQ(tool.ShownLanguage(), Language::Chinese);
    EXPECT_EQ(tool.View().findChild<QPushButton*>(QStringLiteral("btn_Com"))->text(), "打开串口");
}

// "保存日志…" writes what the log shows.
TEST(SavedLogTest, IsWrittenInTheLanguageShown) {
    const QTemporaryDir folder;
    // Each expected text is the end of a saved line, beginning with the two spaces that follow the
    // time. The time itself depends on the clock and is not compared.
    for (const auto& [language, prefix] :
         {std::pair{Language::Chinese, QStringLiteral("  串口发送：01 03 00 FF 00 01 B4 3A \n")},
          std::pair{Language::English, QStringLiteral("  Sent: 01 03 00 FF 00 01 B4 3A \n")}}) {
        SCOPED_TRACE(LanguageCode(language).toStdString());
        const QString settingsFile = folder.filePath(QStringLiteral("veltrano.conf"));
        // Both rounds share one settings file, so the language is given outright and does not rest
        // on what the earlier round may have left there.
        Application tool(
            {.language = language, .resetSettings = false, .settingsFile = settingsFile});
        TForm1& form = tool.Form();
        form.MSG_LST(Bytes("01 03 00 FF 00 01 B4 3A"));
        // One file for each language, so the second round cannot pass by reading what the first
        // one wrote.
        const QString path = folder.filePath(LanguageCode(language) + QStringLiteral(".txt"));
        // The first context command of the log is the save command. It runs inside
        // AnswerFileDialog, which supplies the path to the dialog the command opens.
        const auto seen = AnswerFileDialog(
            path, [&] { form.RunEvent(form.Memo_MSG.ContextCommands().front().onClick); });
        EXPECT_TRUE(seen.shown);
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(saved.readAll());
        EXPECT_TRUE(text.endsWith(prefix)) << text.toStdString();
    }
}

} // namespace
} // namespace veltrano::testing

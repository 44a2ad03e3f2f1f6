/*
 * Checks the main window against its design table and follows changes in both directions between
 * the model's controls and their Qt widgets. One way, a test calls a setter of the model and looks
 * at the widget. The other way, it sends mouse, key or focus events, or sets the widget's value,
 * and looks at the model or at the handler that ran. The two sides are matched by the name from
 * the design, and the view, form, tool and fakes used come from the shared fixture. One test goes
 * the whole way, from a click through a request and a faked reply to the values shown.
 */
#include "qt/FormView.h"
#include "features/ServiceTool.h"
#include "qt/ControlWidgets.h"
#include "qt/IndicatorWidget.h"
#include "qt/QtText.h"
#include "support/Fakes.h"
#include "support/StatusReplies.h"
#include "support/qt/DesignedLayout.h"
#include "support/qt/QtPrinters.h"
#include "support/qt/ViewFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>

namespace veltrano {
namespace {

using testing::ExpectDesignedLayout;
using testing::FakeComm;
using testing::FixedPortList;
using testing::RecordingDialogs;

class FormViewTest : public testing::ViewFixture {
protected:
    // Gives null when no child has this name or when it has another class, so a wrong type looks
    // like a missing widget. Without a type, a widget of any class is found.
    template <typename W = QWidget> W* Widget(std::string_view name) const {
        return view.findChild<W*>(ToQString(name));
    }

    // The same name as for Widget, but on the model's side. Tests hold both and change one to see
    // the other follow.
    template <typename T> T& Model(std::string_view name) const {
        return form.Controls().Get<T>(name);
    }
};

// Class names as Qt's meta-object system knows them, which is what inherits compares, so the
// program's own classes carry their namespace. A kind without an entry, such as Timer, makes at()
// throw. Callers have to deal with timers first.
const char* WidgetClassOf(ControlKind kind) {
    static const std::map<ControlKind, const char*> classes{
        {ControlKind::GroupBox, "QGroupBox"},
        {ControlKind::Label, "QLabel"},
        {ControlKind::Edit, "QLineEdit"},
        {ControlKind::ComboBox, "QComboBox"},
        {ControlKind::CheckBox, "QCheckBox"},
        {ControlKind::Button, "QPushButton"},
        {ControlKind::Shape, "veltrano::IndicatorWidget"},
        {ControlKind::Memo, "veltrano::LogView"},
        {ControlKind::Grid, "QTableWidget"},
        {ControlKind::Panel, "QFrame"},
        {ControlKind::Image, "QLabel"},
        {ControlKind::ProgressBar, "QProgressBar"},
        {ControlKind::StatusBar, "QStatusBar"},
    };
    return classes.at(kind);
}

TEST_F(FormViewTest, EveryControlHasAWidgetOfItsKindShownAsDesigned) {
    for (const auto& row : MainFormDesign()) {
        SCOPED_TRACE(std::string(row.name));
        // A timer has nothing to show, so it is looked up as a QTimer and skips the widget checks.
        if (row.kind == ControlKind::Timer) {
            EXPECT_NE(view.findChild<QTimer*>(ToQString(row.name)), nullptr);
            continue;
        }
        QWidget* widget = Widget(row.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->inherits(WidgetClassOf(row.kind)));
        // Asks whether the widget would show along with the window, so the answer comes from the
        // design and not from the window's state at the moment.
        EXPECT_EQ(widget->isVisibleTo(&view), row.visible);
        if (!row.visible) {
            EXPECT_FALSE(widget->isVisible());
        }
    }
    ExpectDesignedLayout(*view.ClientArea());
}

// Reads the text through the property that belongs to the widget's class. A class not handled here
// throws, so it cannot pass as an empty text that happens to match an empty design.
QString ShownText(const QWidget& widget) {
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget))
        return group->title();
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return label->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget))
        return edit->text();
    if (const auto* check = qobject_cast<const QCheckBox*>(&widget))
        return check->text();
    if (const auto* button = qobject_cast<const QPushButton*>(&widget))
        return button->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget))
        return combo->currentText();
    throw std::logic_error("no text");
}

TEST_F(FormViewTest, WidgetsShowTheDesignedTexts) {
    // Drop-downs are left out because their text depends on items and selection, which have a test
    // of their own.
    const std::set<ControlKind> textKinds{ControlKind::GroupBox, ControlKind::Label,
                                          ControlKind::Edit, ControlKind::CheckBox,
                                          ControlKind::Button};
    for (const auto& row : MainFormDesign()) {
        SCOPED_TRACE(std::string(row.name));
        if (textKinds.contains(row.kind)) {
            EXPECT_EQ(ShownText(*Widget(row.name)), ToQString(row.text));
        }
    }
}

TEST_F(FormViewTest, DropDownsStartWithTheirDesignedItemsAndSelection) {
    // For an editable drop-down, index and text are separate facts. cbb_Baud shows 9600 with no
    // item selected (-1), while ComboBox1 shows the same text as its item 3.
    struct Expected {
        const char* name;
        bool editable;
        int index;
        const char* text;
    };
    for (const auto& expected :
         {Expected{"cbb_Com", false, 0, "COM1"}, Expected{"cbb_Baud", true, -1, "9600"},
          Expected{"ComboBox1", true, 3, "9600"},
          Expected{"cbb_moshi", true, 0, "自动识别层高模式"},
          Expected{"ComboBox3", true, 0, "物理层"}}) {
        SCOPED_TRACE(expected.name);
        const auto& model = Model<ComboBox>(expected.name);
        auto* combo = Widget<QComboBox>(expected.name);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->isEditable(), expected.editable);
        EXPECT_EQ(combo->currentIndex(), expected.index);
        EXPECT_EQ(combo->currentText(), QString::fromUtf8(expected.text));
        // The counts are compared first and end the test if they differ, so the loop cannot read
        // past the end of the model's items.
        ASSERT_EQ(combo->count(), static_cast<int>(model.Items().size()));
        for (int index = 0; index < combo->count(); ++index)
            EXPECT_EQ(combo->itemText(index), ToQString(model.Items()[index]));
    }
}

TEST_F(FormViewTest, WindowHasTheDesignedTitleSizeAndFont) {
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Veltrano V2.2"));
    // The outer rectangle, frame and title bar included, and not just the area inside it.
    EXPECT_EQ(view.frameGeometry(), QRect(265, 212, 1481, 764));
    // The screen has room for the design: nothing scrolls.
    auto* scroller = view.findChild<QScrollArea*>("ClientScroller");
    ASSERT_NE(scroller, nullptr);
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());
    // A Qt font knows its size either in points or in pixels, and the other question gives -1. The
    // labels with a font size of their own are asked for pixels, the window and Label3 for points.
    EXPECT_EQ(view.font().pointSize(), 8);
    EXPECT_EQ(Widget("Label2")->font().pixelSize(), 29);
    EXPECT_TRUE(Widget("Label2")->font().bold());
    EXPECT_EQ(Widget("Label6")->font().pixelSize(), 21);
    EXPECT_EQ(Widget("Label1")->font().pixelSize(), 16);
    EXPECT_EQ(Widget("Label3")->font().pointSize(), 8);
}

TEST_F(FormViewTest, GridsShowTheHeaderRowAndTenEmptyRows) {
    for (const char* name : {"AdvStringGrid1", "AdvStringGrid2"}) {
        SCOPED_TRACE(name);
        auto* grid = Widget<QTableWidget>(name);
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->columnCount(), 3);
        // Rows of data only. The titles stand in the table's header, which Qt does not count as a
        // row.
        EXPECT_EQ(grid->rowCount(), 10);
        const QStringList titles{"物理层", "显示层", "层高"};
        const int widths[] = {53, 72, 64};
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(grid->horizontalHeaderItem(column)->text(), titles[column]);
            EXPECT_EQ(grid->columnWidth(column), widths[column]);
        }
        EXPECT_EQ(grid->rowHeight(0), 20);
        EXPECT_FALSE(grid->verticalHeader()->isVisible());
        EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    }
}

TEST_F(FormViewTest, GridFollowsRowCountAndCells) {
    auto& model = Model<Grid>("AdvStringGrid1");
    auto* grid = Widget<QTableWidget>("AdvStringGrid1");
    // The model counts its title row, the widget does not: 4 rows in the model are 3 in the table,
    // and 1 row leaves it empty.
    model.SetRowCount(4);
    // The model takes the column first and then the row, Qt the other way round. Model cell (1, 2)
    // is therefore item(1, 1) of the table, and row 0 goes to the header.
    model.SetCell(1, 2, "7");
    model.SetCell(1, 0, "Floor");
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("7"));
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Floor"));
    model.SetRowCount(1);
    EXPECT_EQ(grid->rowCount(), 0);
}

TEST_F(FormViewTest, CellClickRunsTheGridHandlerWithTheModelRow) {
    auto* grid = Widget<QTableWidget>("AdvStringGrid2");
    std::vector<std::pair<int, int>> clicks;
    Model<Grid>("AdvStringGrid2").SetOnClickCell([&](int column, int row) {
        clicks.emplace_back(column, row);
    });
    // Row 2, column 1 of the table reaches the handler as column 1, row 3, since the model's rows
    // start with the titles.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(2, 1)).center());
    // The header is a widget of its own with its own viewport. A click on its third section must
    // arrive as column 2, row 0.
    QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(grid->horizontalHeader()->sectionViewportPosition(2) + 5, 5));
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{1, 3}, {2, 0}}));
}

TEST_F(FormViewTest, StatusBarHasThreePanelsThatFollowTheModel) {
    // The labels come in the order they were added as children, so the index here is also the
    // number of the panel.
    const QList<QLabel*> panels = view.statusBar()->findChildren<QLabel*>();
    ASSERT_EQ(panels.size(), 3);
    const int widths[] = {180, 240, 200};
    for (int index = 0; index < 3; ++index) {
        EXPECT_EQ(panels[index]->width(), widths[index]);
        EXPECT_TRUE(panels[index]->text().isEmpty());
    }
    Model<StatusBar>("StatusBar1").SetPanel(1, "COM3 已打开");
    EXPECT_EQ(panels[1]->text(), QStringLiteral("COM3 已打开"));
}

TEST_F(FormViewTest, TypingIntoAnEditReachesTheModelAndModelTextsReachTheEdit) {
    auto* edit = Widget<QLineEdit>("Edit3");
    // With the old text selected, the first key replaces it. Otherwise the new letters would be
    // added to what is there.
    edit->selectAll();
    QTest::keyClicks(edit, "1F");
    EXPECT_EQ(form.Edit3.Text(), "1F");
    form.Edit3.SetText("2A");
    EXPECT_EQ(edit->text(), QStringLiteral("2A"));
}

TEST_F(FormViewTest, ReadOnlyEditStaysReadOnly) {
    EXPECT_TRUE(Widget<QLineEdit>("Edit69")->isReadOnly());
    EXPECT_FALSE(Widget<QLineEdit>("Edit67")->isReadOnly());
}

TEST_F(FormViewTest, PickingAnItemReachesTheModel) {
    auto* combo = Widget<QComboBox>("ComboBox1");
    // A change of the widget's index is what the model listens to, so setting it in code stands in
    // for a pick from the list.
    combo->setCurrentIndex(6);
    EXPECT_EQ(tool.busAddress.ComboBox1.ItemIndex(), 6);
    EXPECT_EQ(tool.busAddress.ComboBox1.Text(), "57600");
}

// Only the user's choice marks a drop-down Modified; the model's own writes do not.
TEST_F(FormViewTest, AChoiceOfTheUserMarksTheDropDownModified) {
    auto& model = tool.workingParameters.ComboBox3;
    auto* combo = Widget<QComboBox>("ComboBox3");
    // The widget changes its index here too, and that change comes back as a signal. It must not
    // be taken for the user's, or Modified would be set by the program itself.
    model.SetItemIndex(1);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_FALSE(model.Modified());
    combo->setCurrentIndex(0);
    EXPECT_EQ(model.ItemIndex(), 0);
    EXPECT_TRUE(model.Modified());

    // Cleared so that the next change has to set it again. Otherwise the last check would pass on
    // the mark left by the choice before.
    model.SetModified(false);
    // A text equal to an item selects that item in the model, though nothing was picked from the
    // list.
    combo->setEditText(QStringLiteral("显示层")); // as an input method puts it in
    EXPECT_EQ(model.ItemIndex(), 1);
    EXPECT_TRUE(model.Modified());
}

TEST_F(FormViewTest, TypingIntoAnEditableDropDownReachesTheModel) {
    auto* combo = Widget<QComboBox>("cbb_Baud");
    combo->lineEdit()->selectAll();
    // The keys go to the inner line edit, where the typing takes place. The text is matched with
    // the items as it grows, and the finished 4800 is item 2.
    QTest::keyClicks(combo->lineEdit(), "4800");
    EXPECT_EQ(form.cbb_Baud.Text(), "4800");
    EXPECT_EQ(form.cbb_Baud.ItemIndex(), 2);
    EXPECT_EQ(combo->currentText(), QStringLiteral("4800"));
}

TEST_F(FormViewTest, ModelSelectionReachesTheDropDown) {
    auto* combo = Widget<QComboBox>("cbb_Com");
    form.cbb_Com.SetItems({"COM4", "COM12"});
    EXPECT_EQ(combo->count(), 2);
    // New items leave nothing selected until the model chooses one.
    EXPECT_EQ(combo->currentIndex(), -1);
    form.cbb_Com.SetItemIndex(1);
    EXPECT_EQ(combo->currentText(), QStringLiteral("COM12"));
    EXPECT_EQ(form.cbb_Com.ItemIndex(), 1);
}

TEST_F(FormViewTest, EnteringThePortListRefillsIt) {
    ports.ports = std::vector<std::string>{"COM8", "COM2"};
    auto* combo = Widget<QComboBox>("cbb_Com");

    // Closing the list gives the focus back to the drop-down with this reason. Refilling then
    // could throw away the choice just made, so the nine items must stay.
    QFocusEvent popupClosed(QEvent::FocusIn, Qt::PopupFocusReason);
    QApplication::sendEvent(combo, &popupClosed);
    EXPECT_EQ(combo->count(), 9);

    // Coming in by keyboard does refill it. The ports were given as COM8, COM2 and appear sorted,
    // with the first one selected.
    QFocusEvent entered(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(combo, &entered);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("COM2"));
    EXPECT_EQ(combo->currentIndex(), 0);
}

TEST_F(FormViewTest, CheckBoxFollowsBothWays) {
    auto* check = Widget<QCheckBox>("CheckBox2");
    // Aimed at the box at the left edge. A check box takes clicks on its box and text only, so the
    // middle of a wide one could miss.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
    EXPECT_TRUE(tool.floorTable.CheckBox2.Checked());
    tool.floorTable.CheckBox2.SetChecked(false);
    EXPECT_FALSE(check->isChecked());
}

TEST_F(FormViewTest, IndicatorShowsTheModelFill) {
    auto* indicator = Widget<IndicatorWidget>("shp_Com");
    EXPECT_EQ(indicator->Fill(), QColor(192, 192, 192));
    EXPECT_EQ(indicator->Shape(), ShapeKind::Circle);
    form.shp_Com.SetBrush(kGreen);
    EXPECT_EQ(indicator->Fill(), QColor(0, 128, 0));
}

TEST_F(FormViewTest, EnablingAModelTimerStartsItsClockOnce) {
    // Two objects share the name: timer is the model's control and clock is the QTimer that makes
    // it tick.
    auto& timer = Model<Timer>("Timer5");
    auto* clock = view.findChild<QTimer*>("Timer5");
    ASSERT_NE(clock, nullptr);
    EXPECT_FALSE(clock->isActive());
    timer.SetEnabled(true);
    ASSERT_TRUE(clock->isActive());
    EXPECT_EQ(clock->interval(), 1000);
    // Qt gives a timer a new id whenever it is started, so an unchanged id shows that it went on
    // running without a restart.
    const int period = clock->timerId();
    timer.SetVisible(false); // any other change of the timer must not restart the period
    EXPECT_EQ(clock->timerId(), period);
    timer.SetEnabled(false);
    EXPECT_FALSE(clock->isActive());
}

TEST_F(FormViewTest, ClockTicksRunTheTimerHandler) {
    auto& timer = Model<Timer>("Timer1");
    int ticks = 0;
    // The handler switches off its own timer during the second tick. The clock must stop at once,
    // or ticks would pass 2 and the wait below could miss it.
    timer.SetOnTimer([&] {
        if (++ticks == 2)
            timer.SetEnabled(false);
    });
    timer.SetInterval(5);
    timer.SetEnabled(true);
    // Returns as soon as the second tick has come. The two seconds are only the limit for a slow
    // machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks == 2; }, 2000));
    EXPECT_FALSE(view.findChild<QTimer*>("Timer1")->isActive());
}

TEST_F(FormViewTest, ClickingAButtonRunsItsHandler) {
    int clicks = 0;
    tool.workingParameters.Button27.SetOnClick([&] { ++clicks; });
    QTest::mouseClick(Widget("Button27"), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FormViewTest, AnErrorEscapingAHandlerGoesToTheErrorBox) {
    // Qt does not support exceptions thrown through its event delivery, so the error has to be
    // caught before the click returns to Qt. The list must hold this one message, unchanged.
    tool.version.Button26.SetOnClick(
        [] { throw std::runtime_error("'x' is not a valid integer value"); });
    QTest::mouseClick(Widget("Button26"), Qt::LeftButton);
    EXPECT_EQ(dialogs.errors, std::vector<std::string>{"'x' is not a valid integer value"});
}

TEST_F(FormViewTest, ButtonCaptionFollowsTheModel) {
    form.btn_Com.SetCaption("关闭串口");
    EXPECT_EQ(Widget<QPushButton>("btn_Com")->text(), QStringLiteral("关闭串口"));
}

TEST_F(FormViewTest, LaterControlsLieOnTopOfEarlierOnes) {
    struct Overlap {
        const char* covered;
        const char* onTop;
    };
    QWidget* client = view.ClientArea();
    for (const auto& overlap :
         {Overlap{"Edit72", "GroupBox29"}, Overlap{"Edit73", "GroupBox29"},
          Overlap{"Label118", "GroupBox26"}, Overlap{"Button22", "Button27"}}) {
        SCOPED_TRACE(overlap.covered);
        QWidget* covered = Widget(overlap.covered);
        EXPECT_TRUE(covered->isVisible());
        // childAt gives the topmost visible child at a point, here two pixels inside the covered
        // control's corner. The geometry is relative to the parent, so this works for controls
        // that lie directly in the client area.
        QWidget* found = client->childAt(covered->geometry().topLeft() + QPoint(2, 2));
        QWidget* top = Widget(overlap.onTop);
        // The point may hit something inside the group box on top, which counts as well.
        EXPECT_TRUE(found == top || top->isAncestorOf(found));
    }
}

// A stale value keeps its text but is drawn greyed, stays enabled, and says why.
TEST_F(FormViewTest, StaleValuesAreGreyedAndSaySo) {
    for (const char* name : {"Label2", "CheckBox8"}) {
        SCOPED_TRACE(name);
        auto& model = Model<Control>(name);
        QWidget* widget = Widget(name);
        // A copy taken before the change. Both the grey and the later return to normal are
        // measured against it.
        const QPalette normal = widget->palette();

        model.SetStale(true);
        // The grey is the colour of the disabled state put into the active one, so the widget
        // looks disabled while it stays usable.
        EXPECT_EQ(widget->palette().color(QPalette::Active, QPalette::WindowText),
                  normal.color(QPalette::Disabled, QPalette::WindowText));
        // Without this the check above would prove nothing in a style that draws both states
        // alike.
        EXPECT_NE(widget->palette().color(QPalette::Active, QPalette::WindowText),
                  normal.color(QPalette::Active, QPalette::WindowText));
        EXPECT_EQ(widget->accessibleDescription(), QStringLiteral("数值已过时：设备无应答"));
        EXPECT_TRUE(widget->isEnabled());
        EXPECT_EQ(ShownText(*widget), ToQString(model.Design().text));

        model.SetStale(false);
        EXPECT_EQ(widget->palette(), normal);
        EXPECT_TRUE(widget->accessibleDescription().isEmpty());
    }
}

// The view drives the reply watch's clock like the design's timers.
TEST_F(FormViewTest, TheReplyWatchHasAClock) {
    comm.baudRate = 9600;
    comm.open = true;
    // The click sends the request that the watch is waiting on, so the port has to be open before
    // it.
    tool.version.Button26.Click();
    auto* clock = view.findChild<QTimer*>("ReplyWatch");
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(clock->isActive());
    EXPECT_EQ(clock->interval(), 1316);
}

// What a user watches: the live values on the screen change with a decoded status reply.
TEST_F(FormViewTest, ADecodedStatusReplyChangesTheShownValues) {
    comm.open = true;
    QTest::mouseClick(Widget("Button7"), Qt::LeftButton);
    // The test ends here if no request was written, since the reply below is meant as the answer
    // to it.
    ASSERT_EQ(comm.written.size(), 1u) << "the status read went out";
    comm.Receive(testing::Bytes(testing::kExampleStatus));

    const std::map<std::string, QString> shown = {
        {"Label6", QStringLiteral("上行")}, {"Label2", QStringLiteral("-2")},
        {"Label34", QStringLiteral("3")},   {"Label37", QStringLiteral("-5")},
        {"Label39", QStringLiteral("7")},   {"Label41", QStringLiteral("1.234")},
        {"Label27", QStringLiteral("1.5")}, {"Label55", QStringLiteral("51.5")},
        {"Label43", QStringLiteral("-1")},  {"Label45", QStringLiteral("0.5")},
        {"Label47", QStringLiteral("9.8")}, {"Label61", QStringLiteral("11.2")},
        {"Label62", QStringLiteral("8.5")}, {"Label57", QStringLiteral("开门")},
    };
    for (const auto& [name, text] : shown)
        EXPECT_EQ(Widget<QLabel>(name)->text(), text) << name;
    // Three flags are set in this reply and the fourth is not, so a decoder that ticked every box
    // would be caught.
    for (const char* name : {"CheckBox6", "CheckBox7", "CheckBox8"})
        EXPECT_TRUE(Widget<QCheckBox>(name)->isChecked()) << name;
    EXPECT_FALSE(Widget<QCheckBox>("CheckBox9")->isChecked());
    // It starts as 物理层 in the design, so this text can only have come with the reply.
    EXPECT_EQ(Widget<QComboBox>("ComboBox3")->currentText(), QStringLiteral("显示层"));
    EXPECT_EQ(Widget<IndicatorWidget>("Shape2")->Fill(), QColor(0, 255, 0));
    EXPECT_EQ(view.statusBar()->findChildren<QLabel*>().value(0)->text(),
              QStringLiteral("读取当前状态成功"));
}

TEST_F(FormViewTest, ModelVisibilityReachesTheWidget) {
    auto& label = Model<Label>("Label3");
    // Shown first and then hidden, so whichever state the design gives it, at least one of the two
    // calls is a real change.
    label.SetVisible(true);
    EXPECT_TRUE(Widget("Label3")->isVisible());
    label.SetVisible(false);
    EXPECT_FALSE(Widget("Label3")->isVisible());
}

} // namespace
} // namespace veltrano

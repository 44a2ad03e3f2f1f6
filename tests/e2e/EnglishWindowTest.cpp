// The window in English against the virtual sensor: along the main paths (the port opened,
// every read and write, a floor table sent, read back and compared, polling, the rate found,
// no reply, refused input, a damaged file, the sensor gone), no text the window or the curves
// window shows or tells assistive technology is left Chinese: not the designed ones, not the
// ones the window model writes as it runs, not its boxes' and menus'. Values from the sensor
// are numbers. (The language item, which reads the same in both languages, is the
// application's: LanguageViewTest reads it.)
#include "SensorFixture.h"

#include "qt/CurveChart.h"
#include "qt/CurvesOpener.h"
#include "qt/CurvesWindow.h"
#include "qt/FormView.h"
#include "qt/Translation.h"
#include "support/qt/ContextMenu.h"
#include "support/qt/ShownTexts.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>

namespace veltrano::testing {
namespace {

class EnglishWindowTest : public SensorFixture {
protected:
    EnglishWindowTest() : SensorFixture(ViewDrivesTimers{}) {
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        // Every text of the status bar as the view shows it, as soon as the model writes it:
        // the view follows the model before this does.
        form.StatusBar1.Changed.Connect([this] {
            for (const QLabel* panel : view.statusBar()->findChildren<QLabel*>())
                untranslated.Check(panel->text(), QStringLiteral("status bar"));
        });
    }

    void Walk(const char* moment) {
        SCOPED_TRACE(moment);
        CheckShownTexts(view, untranslated);
        if (QWidget* curves = opener.Window())
            CheckShownTexts(*curves, untranslated);
    }

    // The items of a control's context menu (of its viewport where it scrolls); its commands
    // are not run.
    void CheckMenu(const char* name) {
        QWidget* control = view.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(control))
            control = area->viewport();
        const std::vector<MenuItem> items = UseContextMenu(control, {10, 10});
        EXPECT_FALSE(items.empty()) << name;
        for (const MenuItem& item : items) {
            untranslated.Check(item.text, QStringLiteral("menu of %1").arg(name));
            untranslated.Check(item.accessibleName, QStringLiteral("menu of %1").arg(name));
        }
    }

    bool WaitForStatus(const std::string& text) {
        return WaitUntil([&] { return form.StatusBar1.Panel(0) == text; }, kPatience);
    }

    // The messages the model asked the boxes and file dialogs to show, as QtDialogs shows them.
    void CheckBoxes() {
        for (const auto& message : dialogs_.messages) {
            untranslated.Check(ShownText(message.text), QStringLiteral("box"));
            untranslated.Check(ShownText(message.caption), QStringLiteral("box caption"));
        }
        for (const auto& error : dialogs_.errors)
            untranslated.Check(ShownText(error), QStringLiteral("error box"));
        for (const auto& file : dialogs_.fileDialogs) {
            untranslated.Check(ShownText(file.title), QStringLiteral("file dialog"));
            untranslated.Check(ShownText(file.typeName), QStringLiteral("file dialog"));
            untranslated.Check(ShownText(file.suggestedName), QStringLiteral("file dialog"));
        }
    }

    Translation english{Language::English};
    FormView view{form};
    CurvesOpener opener{view, tool.liveCurves, form, MakeCurvesWindow};
    UntranslatedTexts untranslated;
};

TEST_F(EnglishWindowTest, NothingShownIsLeftChinese) {
    StartSensor({}, true);
    Walk("at the start");
    Click(tool.version.Button26);
    ASSERT_EQ(form.StatusBar1.Panel(0), "串口未打开");
    OpenSensorPort();
    RunCommand(tool.deviceTableCheck.AdvStringGrid2, "导出…");

    // Every read and write of the sensor's settings.
    const std::pair<Button*, const char*> requests[] = {
        {&tool.liveStatus.Button7, "读取当前状态成功"},
        {&tool.version.Button26, "28_读取版本号成功"},
        {&tool.workingParameters.Button16, "读取检测模式成功"},
        {&tool.workingParameters.Button17, "读取楼层显示模式成功"},
        {&tool.workingParameters.Button15, "30_读取卡层异常判定值成功"},
        {&tool.workingParameters.Button25, "读取开关门、卡层、极限使能成功"},
        {&tool.workingParameters.Button2, "检测模式配置成功"},
        {&tool.workingParameters.Button11, "楼层显示模式配置成功"},
        {&tool.workingParameters.Button10, " 29_设置卡层异常判定值完成！"},
        {&tool.workingParameters.Button24, " 26_设置开关门、卡层、极限使能配置完成！"},
        {&tool.totalFloors.Button14, "读取总层数成功"},
    };
    for (const auto& [button, status] : requests)
        EXPECT_TRUE(ClickAndWaitFor(*button, status)) << status;
    const int replies = ReceivedLines();
    Click(tool.version.Button13);
    ASSERT_TRUE(WaitUntil([&] { return ReceivedLines() > replies; }, kPatience));

    // A floor table sent, read back and compared, alike and then not.
    Click(tool.floorTable.Button21);
    ASSERT_TRUE(ClickAndWaitFor(tool.floorDownload.Button22, " 22_楼层高度配置完成！"));
    ASSERT_TRUE(ClickAndWaitFor(tool.floorReadBack.Button19, "23_读取设备总层数成功"));
    ASSERT_TRUE(ClickAndWaitFor(tool.floorReadBack.Button20, "24_读取显示层序列成功"));
    ASSERT_TRUE(ClickAndWaitFor(tool.floorReadBack.Button23, "25_读取楼层高度成功"));
    RunCommand(tool.deviceTableCheck.AdvStringGrid2, "与楼层表比较");
    EXPECT_EQ(form.StatusBar1.Panel(0), "设备楼层表与本地一致");
    tool.floorTable.Edit64.SetText("25");
    Click(tool.floorTable.Button21);
    RunCommand(tool.deviceTableCheck.AdvStringGrid2, "与楼层表比较");
    EXPECT_NE(form.StatusBar1.Panel(0).find("处不同"), std::string::npos);
    tool.floorTable.AdvStringGrid1.ClickCell(1, 3);
    ASSERT_TRUE(ClickAndWaitFor(tool.totalFloors.Button9, "总层数配置成功"));
    Walk("after the floor table");

    // Polling, the curves window and the hover over a chart.
    Click(tool.liveStatus.Button1);
    ASSERT_TRUE(WaitUntil([&] { return tool.liveCurves.Samples().Size() >= 3; }, kPatience));
    opener.Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(opener.Window()));
    CurveChart* chart = static_cast<CurvesWindow*>(opener.Window())->Charts().front();
    const QPoint at = chart->mapFromScene(chart->chart()->plotArea().center());
    QMouseEvent move(QEvent::MouseMove, at, chart->viewport()->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chart->viewport(), &move);
    ASSERT_FALSE(chart->HoverText().isEmpty());
    Walk("while polling, with the curves");
    Click(tool.liveStatus.Button3);

    // The address asked, the rate found with the scan, walked while it runs.
    Click(tool.busAddress.Button4);
    ASSERT_TRUE(WaitUntil([&] { return form.Edit3.Text() == "01"; }, kPatience));
    Click(tool.baudScan.Button12);
    ASSERT_TRUE(WaitUntil([&] { return form.Progress().Done() == 1; }, kPatience));
    Walk("during the scan");
    ASSERT_TRUE(WaitUntil([&] { return !form.Progress().Running(); }, kPatience));
    EXPECT_EQ(form.StatusBar1.Panel(1), "波特率 = (9600)，查询成功！");

    // No reply, with the values it leaves out of date.
    form.Edit3.SetText("05");
    Click(tool.liveStatus.Button7);
    ASSERT_TRUE(WaitForStatus("无应答（地址05，9600）"));
    Walk("after no reply");
    form.Edit3.SetText("01");

    // Input the window refuses, and a damaged floor table file.
    form.Edit3.SetText("XYZ");
    Click(tool.version.Button26);
    form.Edit3.SetText("01");
    tool.floorTable.Edit63.SetText("5");
    tool.floorTable.Edit64.SetText("3");
    Click(tool.floorTable.Button21);
    tool.floorTable.Edit65.SetText("200");
    Click(tool.totalFloors.Button9);
    tool.floorTable.Edit63.SetText("-1");
    tool.floorTable.Edit64.SetText("4");
    tool.floorTable.CheckBox2.SetChecked(true);
    tool.floorTable.Edit16.SetText("2.8");
    Click(tool.floorTable.Button21);
    Click(tool.floorDownload.Button22);
    tool.workingParameters.Edit11.SetText("abc");
    Click(tool.workingParameters.Button10);
    dialogs_.fileToOpen = {.outcome = OpenedFile::Outcome::Read,
                           .content = "physical_floor,display_floor,height_dm\n0,1,x\n",
                           .error = {}};
    RunCommand(tool.floorTable.AdvStringGrid1, "导入楼层表…");
    RunCommand(form.Memo_MSG, "保存日志…");
    EXPECT_GE(dialogs_.messages.size(), 6u);
    EXPECT_GE(dialogs_.errors.size(), 1u);

    // Every context menu of the window.
    for (const char* control : {"Memo_MSG", "AdvStringGrid1", "AdvStringGrid2", "GroupBox1"})
        CheckMenu(control);

    // The sensor gone: the port closes by itself.
    ASSERT_TRUE(sensor_->Stop());
    ASSERT_TRUE(WaitUntil([&] { return !form.Comm1().IsOpen(); }, kPatience));
    Walk("after the sensor went away");
    CheckBoxes();
    EXPECT_TRUE(untranslated.Empty()) << untranslated.Report().toStdString();
}

} // namespace
} // namespace veltrano::testing

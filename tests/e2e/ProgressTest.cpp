// The progress bar of the window over a baud-rate scan and a floor download against the
// virtual sensor, with the real serial stack; Esc during a scan.
#include "SensorFixture.h"

#include "qt/FormView.h"

#include <QProgressBar>
#include <QStatusBar>
#include <QTest>

namespace veltrano::testing {
namespace {

constexpr const char* kGone = "gone";

class ProgressTest : public SensorFixture {
protected:
    ProgressTest() : SensorFixture(ViewDrivesTimers{}) {
        view.show();
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
        bar = view.statusBar()->findChild<QProgressBar*>(QStringLiteral("WorkProgress"));
        // The bar as it is after each change of the work: the view follows the change first.
        form.Progress().Changed.Connect([this] {
            shown.push_back(bar->isVisible() ? std::to_string(bar->value()) + "/" +
                                                   std::to_string(bar->maximum())
                                             : kGone);
        });
    }

    FormView view{form};
    QProgressBar* bar = nullptr;
    std::vector<std::string> shown;
};

TEST_F(ProgressTest, AScanShowsTheRatesTriedUntilTheSensorAnswers) {
    StartSensor();
    OpenSensorPort();
    Click(tool.baudScan.Button12);
    ASSERT_TRUE(WaitUntil([&] { return !form.Progress().Running(); }, kPatience));
    EXPECT_EQ(form.StatusBar1.Panel(1), "波特率 = (9600)，查询成功！");
    const std::vector<std::string> expected{"0/8", "1/8", "2/8", "3/8", kGone};
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(ProgressTest, ADownloadShowsItsThreeStepsAndCannotBeInterrupted) {
    StartSensor();
    OpenSensorPort();
    Click(tool.floorTable.Button21);
    Click(tool.floorDownload.Button22);
    EXPECT_EQ(bar->toolTip(), "楼层配置下载中，不能中断");
    QTest::keyClick(&view, Qt::Key_Escape);
    ASSERT_TRUE(
        WaitUntil([&] { return form.StatusBar1.Panel(0) == " 22_楼层高度配置完成！"; }, kPatience));
    const std::vector<std::string> expected{"0/3", "1/3", "2/3", "3/3", kGone};
    EXPECT_EQ(shown, expected);
}

// The sensor answers at 9600 only; the scan is cancelled at 2400, and the port is open at
// 9600 again: the sensor answers. (Esc comes a moment after the probe at 2400: the virtual
// sensor reads the line's rate when it reads the bytes, so a probe it read only after the port
// was back at 9600 would be answered.)
TEST_F(ProgressTest, EscCancelsTheScanAndThePortRunsAtItsRateAgain) {
    StartSensor();
    OpenSensorPort();
    Click(tool.baudScan.Button12);
    ASSERT_TRUE(WaitUntil([&] { return form.Progress().Done() == 1; }, kPatience));
    ASSERT_EQ(form.Comm1().BaudRate(), 2400);
    Pump(300ms);
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(shown.back(), kGone);
    EXPECT_EQ(form.StatusBar1.Panel(0), "波特率查询已取消");
    EXPECT_TRUE(form.Comm1().IsOpen());
    EXPECT_EQ(form.Comm1().BaudRate(), 9600);
    EXPECT_EQ(form.cbb_Baud.Text(), "9600");
    EXPECT_EQ(form.btn_Com.Caption(), "关闭串口");
    ASSERT_TRUE(ClickAndWaitFor(tool.version.Button26, "28_读取版本号成功"));
    Pump(1500ms);
    EXPECT_EQ(form.Comm1().BaudRate(), 9600) << "no tick of the scan came after";
    EXPECT_TRUE(dialogs_.messages.empty());
    EXPECT_TRUE(dialogs_.errors.empty());
}

} // namespace
} // namespace veltrano::testing

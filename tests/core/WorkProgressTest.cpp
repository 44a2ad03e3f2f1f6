// Long work shown as progress: the baud-rate scan (a step a rate; Esc puts the port back) and
// the floor download (three steps; it cannot be interrupted), ended whatever ends them.
#include "support/FormFixture.h"

#include <string>
#include <vector>

namespace veltrano::testing {
namespace {

constexpr const char* kGone = "gone";

// Starts the form with one port in the list and records each change of the progress bar in shown,
// so that a test can compare the whole course of the bar and not just its last state.
class WorkProgressTest : public FormFixture {
protected:
    WorkProgressTest() {
        ports.ports = std::vector<std::string>{"ttyUSB0"};
        form.FormCreate();
        // What the bar shows after each change: "done/steps", or gone.
        form.Progress().Changed.Connect([this] {
            const WorkProgress& progress = form.Progress();
            shown.push_back(progress.Running() ? std::to_string(progress.Done()) + "/" +
                                                     std::to_string(progress.Steps())
                                               : kGone);
        });
    }

    void Tick(Timer& timer) {
        form.RunEvent([&] { timer.Tick(); });
    }
    void Esc() {
        form.RunEvent([&] { form.Progress().Cancel(); });
    }
    // Sealed appends the checksum, so the tests give their frames without the last two bytes.
    void Receive(const TMybuf& frame) { comm.Receive(Sealed(frame)); }

    std::vector<std::string> shown;
};

using ScanProgressTest = WorkProgressTest;

// The click shows 0/8 and each tick adds one. The eighth tick brings both 8/8 and the end, so nine
// events leave ten entries.
TEST_F(ScanProgressTest, ShowsEachRateTriedAndGoesWhenNoneAnswered) {
    comm.open = false;
    UserClick(tool.baudScan.Button12);
    EXPECT_TRUE(form.Progress().Cancellable());
    EXPECT_EQ(form.Progress().Note(), "按Esc取消波特率查询");
    for (int tick = 0; tick < 8; ++tick)
        Tick(tool.baudScan.Timer_baut);
    EXPECT_EQ(form.StatusBar1.Panel(1), "查询波特率失败，请查看硬件连接！");
    const std::vector<std::string> expected{"0/8", "1/8", "2/8", "3/8", "4/8",
                                            "5/8", "6/8", "7/8", "8/8", kGone};
    EXPECT_EQ(shown, expected);
}

// However the scan ends, the bar goes with it.
TEST_F(ScanProgressTest, GoesWhenTheScanEndsOtherwise) {
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"found at 2400",
         [this] {
             Tick(tool.baudScan.Timer_baut);
             Receive(TMybuf{0x00, 0x03, 0x02, 0x00, 0x01});
         }},
        {"the port closed with the toggle", [this] { UserClick(form.btn_Com); }},
        {"the port lost", [this] { comm.LoseDevice(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case can leave the port closed, so each round sets the port and the button's caption
        // back to open by hand. shown is emptied so that its last entry belongs to this scan.
        comm.open = true;
        form.btn_Com.SetCaption("关闭串口");
        shown.clear();
        UserClick(tool.baudScan.Button12);
        ASSERT_TRUE(form.Progress().Running());
        c.end();
        EXPECT_EQ(form.Shape_baut.Brush(), kSilver);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), kGone);
        EXPECT_FALSE(form.Progress().Running());
    }
}

// The bar starts after the port has opened: when the open fails there is one error and not even a
// passing 0/8, which shown would have kept.
TEST_F(ScanProgressTest, AStartThatCannotOpenThePortShowsNothing) {
    comm.open = false;
    comm.failNextOpen = true;
    UserClick(tool.baudScan.Button12);
    EXPECT_EQ(dialogs.errors.size(), 1u);
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(form.Progress().Running());
}

TEST_F(ScanProgressTest, EscPutsAnOpenPortBackAtItsRate) {
    comm.open = false;
    form.cbb_Baud.SetText("19200");
    UserClick(form.btn_Com);
    ASSERT_TRUE(comm.open);
    // The list shows another rate than the port runs at: the port's counts.
    form.cbb_Baud.SetText("4800");
    const auto panel1 = form.StatusBar1.Panel(1);
    UserClick(tool.baudScan.Button12);
    Tick(tool.baudScan.Timer_baut);
    Tick(tool.baudScan.Timer_baut);
    ASSERT_EQ(comm.baudRate, 4800);
    // Counted after the ticks, since the scan opens the port itself; Esc may add exactly one open.
    // The port now runs at 4800, and 4800 was typed in the list as well, so 19200 can come back
    // only from what was noted before the scan.
    const auto opens = comm.openCount;

    Esc();
    EXPECT_EQ(shown.back(), kGone);
    EXPECT_FALSE(tool.baudScan.Timer_baut.Enabled());
    EXPECT_EQ(form.Shape_baut.Brush(), kSilver);
    EXPECT_TRUE(comm.open);
    EXPECT_EQ(comm.openCount, opens + 1);
    EXPECT_EQ(comm.baudRate, 19200);
    EXPECT_EQ(form.cbb_Baud.Text(), "19200");
    EXPECT_EQ(form.shp_Com.Brush(), kGreen);
    EXPECT_EQ(form.btn_Com.Caption(), "关闭串口");
    EXPECT_EQ(form.StatusBar1.Panel(1), panel1);
    EXPECT_EQ(form.StatusBar1.Panel(0), "波特率查询已取消");

    // The scan is over: its timer and a late reply change nothing.
    const auto written = comm.written.size();
    Tick(tool.baudScan.Timer_baut);
    EXPECT_EQ(comm.written.size(), written);
    EXPECT_EQ(comm.baudRate, 19200);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(ScanProgressTest, EscLeavesAClosedPortClosed) {
    comm.open = false;
    // Opened and closed once, so that panel 1 holds the text of a closed port when it is noted
    // below.
    UserClick(form.btn_Com);
    UserClick(form.btn_Com);
    ASSERT_FALSE(comm.open);
    const auto panel1 = form.StatusBar1.Panel(1);
    UserClick(tool.baudScan.Button12);
    Tick(tool.baudScan.Timer_baut);
    // A scan started again keeps the port as it was before the first.
    UserClick(tool.baudScan.Button12);
    // The restarted scan has the port open here. Had the second click noted the port's state anew,
    // Esc would leave it open.
    ASSERT_TRUE(comm.open);

    Esc();
    EXPECT_FALSE(comm.open);
    EXPECT_EQ(form.cbb_Baud.Text(), "9600");
    EXPECT_EQ(form.shp_Com.Brush(), kSilver);
    EXPECT_EQ(form.btn_Com.Caption(), "打开串口");
    EXPECT_EQ(form.StatusBar1.Panel(1), panel1);
    EXPECT_FALSE(form.Progress().Running());
}

// The table of the design: 22 floors.
class DownloadProgressTest : public WorkProgressTest {
protected:
    // Button21 fills the table and Button22 starts the download; emptying shown in between makes
    // it begin with 0/3. comm.written must be empty on entry, as one frame, the floor total, is
    // expected. A failed ASSERT leaves this helper only, not the calling test.
    void Download() {
        UserClick(tool.floorTable.Button21);
        shown.clear();
        UserClick(tool.floorDownload.Button22);
        ASSERT_EQ(comm.written.size(), 1u);
    }
};

TEST_F(DownloadProgressTest, ShowsEachStepAcknowledgedAndGoesAfterTheLast) {
    Download();
    EXPECT_FALSE(form.Progress().Cancellable());
    EXPECT_EQ(form.Progress().Note(), "楼层配置下载中，不能中断");
    Esc();
    EXPECT_TRUE(form.Progress().Running()) << "it cannot be interrupted";
    // A status reply still on its way is taken under the total's code, and is no step.
    TMybuf status{0x01, 0x03, 0x38};
    status.resize(status.size() + 0x38);
    Receive(status);
    EXPECT_TRUE(form.Progress().Running());
    // The acknowledgements come in the order of the writes: the total 0x16 (22) to register 0,
    // then 22 registers from 0x20 and 22 from 0x90. Each moves the bar one step, and the last also
    // takes it away.
    Receive(TMybuf{0x01, 0x06, 0x00, 0x00, 0x00, 0x16});
    Receive(TMybuf{0x01, 0x10, 0x00, 0x20, 0x00, 0x16});
    Receive(TMybuf{0x01, 0x10, 0x00, 0x90, 0x00, 0x16});
    EXPECT_EQ(form.StatusBar1.Panel(0), " 22_楼层高度配置完成！");
    const std::vector<std::string> expected{"0/3", "1/3", "2/3", "3/3", kGone};
    EXPECT_EQ(shown, expected);
}

TEST_F(DownloadProgressTest, GoesWhenTheChainEndsOtherwise) {
    struct Case {
        const char* name;
        std::function<void()> end;
        const char* lastShown;
    };
    // lastShown is the entry just before the bar goes: 1/3 where the total was acknowledged first,
    // 0/3 where it was not.
    const Case cases[] = {
        {"a step that cannot go out (the port closed on the way)",
         [this] {
             comm.open = false;
             Receive(TMybuf{0x01, 0x06, 0x00, 0x00, 0x00, 0x16});
             EXPECT_EQ(form.StatusBar1.Panel(0),
                       "发送楼层配置中止：第二步（显示层）未发出，串口未打开");
         },
         "1/3"},
        {"no reply",
         [this] {
             ASSERT_TRUE(form.Watch().Armed());
             Tick(form.Watch().Clock());
             // rfind with position 0 tests for a prefix, since the address and the rate follow in
             // the panel's text.
             EXPECT_EQ(form.StatusBar1.Panel(0).rfind("无应答", 0), 0u);
         },
         "0/3"},
        {"another request, once the total went unanswered",
         [this] {
             // The click alone ends nothing, as its request has to wait. When the total's deadline
             // passes, the download ends and the line is free for it.
             UserClick(tool.version.Button26);
             EXPECT_TRUE(form.Progress().Running()) << "the click waits for the line";
             Tick(form.Watch().Clock());
         },
         "0/3"},
        {"the port closed",
         [this] {
             Receive(TMybuf{0x01, 0x06, 0x00, 0x00, 0x00, 0x16});
             UserClick(form.btn_Com);
         },
         "1/3"},
        {"the port lost", [this] { comm.LoseDevice(); }, "0/3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        comm.open = true;
        form.btn_Com.SetCaption("关闭串口");
        comm.written.clear();
        // The case before may leave a request on the line, such as the version read. Without Stop
        // the download's first frame would wait behind it and the check in Download would fail.
        form.Watch().Stop();
        Download();
        c.end();
        // Guards the index below: on a shorter list, size() - 2 would wrap round to a huge number.
        ASSERT_GE(shown.size(), 2u);
        EXPECT_EQ(shown[shown.size() - 2], c.lastShown);
        EXPECT_EQ(shown.back(), kGone);
        EXPECT_FALSE(form.Progress().Running());
    }
}

// The scan takes the bar over from a download; the download's end (its total never answered,
// as the scan closed the port under it) does not take it away.
TEST_F(DownloadProgressTest, WorkThatTakesOverKeepsTheBar) {
    Download();
    UserClick(tool.baudScan.Button12);
    // The bar belongs to the scan from the click on, with 8 steps in place of 3 and Esc allowed.
    // The download ends within the same click, so an end that did not look whose bar it is would
    // already have removed it here.
    EXPECT_EQ(form.Progress().Steps(), 8);
    EXPECT_TRUE(form.Progress().Cancellable());
    EXPECT_FALSE(form.Watch().Armed()) << "the scan's close ended the download";
    Tick(tool.baudScan.Timer_baut);
    EXPECT_TRUE(form.Progress().Running());
    EXPECT_EQ(form.Progress().Done(), 1);
}

} // namespace
} // namespace veltrano::testing

#include "support/FormFixture.h"

#include <functional>
#include <utility>

namespace veltrano::testing {
namespace {

constexpr const char* kErrorText = " 接收数据出错，请重新配置！";

class FloorDownloadTest : public FormFixture {
protected:
    FloorDownloadTest() {
        // Every status text with the number of frames sent when it was written.
        form.StatusBar1.Changed.Connect([this] {
            if (form.StatusBar1.Panel(0) != " ")
                results.emplace_back(form.StatusBar1.Panel(0), comm.written.size());
        });
    }

    // Display floors -1, 1, 2; heights 0, 30, 30 when configured; total 3.
    void GenerateSmallTable(bool heights) {
        tool.floorTable.Edit63.SetText("-1");
        tool.floorTable.Edit64.SetText("2");
        tool.floorTable.CheckBox2.SetChecked(heights);
        tool.floorTable.Edit16.SetText("30");
        UserClick(tool.floorTable.Button21);
        ASSERT_EQ(tool.floorTable.Edit65.Text(), "3");
    }

    void Receive(const std::string& hexPairs) { comm.Receive(Bytes(hexPairs)); }

    std::vector<std::pair<std::string, std::size_t>> results;
};

TEST_F(FloorDownloadTest, EachBlockFollowsTheAcknowledgementOfTheOneBefore) {
    GenerateSmallTable(true);
    tool.liveStatus.Timer5.SetEnabled(true);
    UserClick(tool.floorDownload.Button22);
    EXPECT_FALSE(tool.liveStatus.Timer5.Enabled());
    ASSERT_EQ(comm.written.size(), 1u);
    EXPECT_EQ(comm.written[0], Bytes("01 06 00 00 00 03 C9 CB"));
    EXPECT_EQ(form.Edit_CMD.Text(), "20");

    Receive("01 06 00 00 00 03 C9 CB");
    ASSERT_EQ(comm.written.size(), 2u);
    EXPECT_EQ(comm.written[1], Bytes("01 10 00 20 00 03 06 FF FF 00 01 00 02 37 F0"));
    EXPECT_EQ(form.Edit_CMD.Text(), "21");
    EXPECT_EQ(form.Edit72.Text(), "20");
    EXPECT_EQ(tool.floorDownload.Edit70.Text(), "03");
    EXPECT_EQ(tool.floorDownload.Edit77.Text(), "06");
    EXPECT_EQ(tool.floorDownload.Edit78.Text(), "FFFF00010002");

    Receive("01 10 00 20 00 03 81 C2");
    ASSERT_EQ(comm.written.size(), 3u);
    EXPECT_EQ(comm.written[2], Bytes("01 10 00 90 00 03 06 00 00 00 1E 00 1E 00 F3"));
    EXPECT_EQ(form.Edit_CMD.Text(), "22");

    Receive("01 10 00 90 00 03 80 25");
    EXPECT_EQ(comm.written.size(), 3u);
    EXPECT_EQ(form.Edit_CMD.Text(), "22");

    // Each next block is on its way before the text of the step that sent it.
    const std::vector<std::pair<std::string, std::size_t>> expected = {
        {"第一步：设置总楼层完成", 2},
        {" 21_楼层序列配置完成！", 3},
        {" 22_楼层高度配置完成！", 3}};
    EXPECT_EQ(results, expected);
    EXPECT_EQ(form.State().ReadCount, 3);
    EXPECT_EQ(form.State().ReceiveCount, 3);
    EXPECT_EQ(form.Memo_MSG.Lines().size(), 6u);
}

TEST_F(FloorDownloadTest, UnconfiguredHeightsGoOutAsZeros) {
    GenerateSmallTable(false);
    UserClick(tool.floorDownload.Button22);
    Receive("01 06 00 00 00 03 C9 CB");
    Receive("01 10 00 20 00 03 81 C2");
    ASSERT_EQ(comm.written.size(), 3u);
    EXPECT_EQ(comm.written[2], Bytes("01 10 00 90 00 03 06 00 00 00 00 00 00 E0 FD"));
}

TEST_F(FloorDownloadTest, TheLargestTableGoesOutInOneBlockOfEachKind) {
    tool.floorTable.Edit63.SetText("-10");
    tool.floorTable.Edit64.SetText("89");
    tool.floorTable.CheckBox1.SetChecked(true);
    tool.floorTable.CheckBox2.SetChecked(true);
    UserClick(tool.floorTable.Button21);
    ASSERT_EQ(tool.floorTable.Edit65.Text(), "100");
    form.RunEvent([&] { tool.floorTable.AdvStringGrid1.ClickCell(0, 100); });
    tool.floorTable.Edit10.SetText("65535");
    UserClick(tool.floorTable.Button18);

    UserClick(tool.floorDownload.Button22);
    ASSERT_EQ(comm.written.size(), 1u);
    EXPECT_EQ(comm.written[0], Bytes("01 06 00 00 00 64 88 21"));
    Receive("01 06 00 00 00 64 88 21");
    ASSERT_EQ(comm.written.size(), 2u);
    const TMybuf& floors = comm.written[1];
    ASSERT_EQ(floors.size(), 209u);
    EXPECT_EQ(TMybuf(floors.begin(), floors.begin() + 9), Bytes("01 10 00 20 00 64 C8 FF F6"))
        << "quantity 100, 200 bytes, first floor -10";
    EXPECT_EQ(TMybuf(floors.end() - 4, floors.end() - 2), Bytes("00 59")) << "last floor 89";

    Receive("01 10 00 20 00 64 C0 28");
    ASSERT_EQ(comm.written.size(), 3u);
    const TMybuf& heights = comm.written[2];
    ASSERT_EQ(heights.size(), 209u);
    EXPECT_EQ(TMybuf(heights.begin(), heights.begin() + 11),
              Bytes("01 10 00 90 00 64 C8 00 00 00 1C"));
    EXPECT_EQ(TMybuf(heights.end() - 4, heights.end() - 2), Bytes("FF FF")) << "the highest height";
}

// A table that cannot go out whole is not sent at all: the sensor keeps its old total, display
// floors and heights together, and the user learns which entry to correct.
TEST_F(FloorDownloadTest, ATableThatCannotBeSentWholeSendsNothing) {
    struct Case {
        const char* name;
        std::function<void()> spoil; // after the small table with heights was generated
        const char* message;
    };
    auto& state = form.State();
    const Case cases[] = {
        {"a height that is no integer",
         [&] {
             tool.floorTable.Edit16.SetText("2.8");
             UserClick(tool.floorTable.Button21);
         },
         "物理层1的层高“2.8”不是整数"},
        {"a height beyond 16 bits",
         [&] {
             form.RunEvent([&] { tool.floorTable.AdvStringGrid1.ClickCell(0, 3); });
             tool.floorTable.Edit10.SetText("70000");
             UserClick(tool.floorTable.Button18);
         },
         "物理层2的层高“70000”超出范围（0到65535）"},
        {"a negative height", [&] { state.FloorHeights[1] = "-1"; },
         "物理层1的层高“-1”超出范围（0到65535）"},
        {"an empty height", [&] { state.FloorHeights[0] = ""; }, "物理层0的层高“”不是整数"},
        {"a display floor beyond 16 bits", [&] { state.DisplayFloors[2] = "40000"; },
         "物理层2的显示层“40000”超出范围（-32768到32767）"},
        {"the display floor comes first in its row",
         [&] {
             state.DisplayFloors[1] = "x";
             state.FloorHeights[1] = "y";
         },
         "物理层1的显示层“x”不是整数"},
        {"a total above the table", [&] { tool.floorTable.Edit65.SetText("5"); },
         "楼层序列只有3层，少于总层数5，请先生成序列"},
        {"no table at all",
         [&] {
             state.DisplayFloors.clear();
             state.FloorHeights.clear();
         },
         "楼层序列只有0层，少于总层数3，请先生成序列"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GenerateSmallTable(true);
        c.spoil();
        dialogs.messages.clear();
        form.Edit_CMD.SetText("28");
        const auto countBefore = state.ReadCount;
        tool.liveStatus.Timer5.SetEnabled(true);

        UserClick(tool.floorDownload.Button22);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, c.message);
        EXPECT_EQ(dialogs.messages[0].caption, "提示");
        EXPECT_TRUE(comm.written.empty());
        EXPECT_EQ(state.ReadCount, countBefore);
        EXPECT_EQ(form.Edit_CMD.Text(), "28");
        EXPECT_TRUE(form.Memo_MSG.Lines().empty());
        EXPECT_FALSE(tool.liveStatus.Timer5.Enabled());
    }
}

// Only the rows the total sends are checked: rows beyond it never reach the sensor.
TEST_F(FloorDownloadTest, RowsBeyondTheTotalAreNotChecked) {
    GenerateSmallTable(true);
    form.State().FloorHeights[2] = "2.8";
    tool.floorTable.Edit65.SetText("2");
    UserClick(tool.floorDownload.Button22);
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_EQ(comm.written.size(), 1u);
    Receive("01 06 00 00 00 02 08 0B");
    Receive("01 10 00 20 00 02 40 02");
    ASSERT_EQ(comm.written.size(), 3u);
    EXPECT_EQ(comm.written[2], Bytes("01 10 00 90 00 02 04 00 00 00 1E 7A CB"));
}

TEST_F(FloorDownloadTest, TheTotalIsReadAgainAtEachAcknowledgement) {
    GenerateSmallTable(false);
    struct Case {
        const char* total; // typed after the first write went out
        const char* ack;
        std::size_t framesAfter;
        const char* text;
    };
    const Case cases[] = {
        {"x", "01 06 00 00 00 03 C9 CB", 1, kErrorText},
        {"5", "01 06 00 00 00 03 C9 CB", 1, kErrorText}, // table shorter than the block
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        comm.written.clear();
        tool.floorTable.Edit65.SetText("3");
        UserClick(tool.floorDownload.Button22);
        tool.floorTable.Edit65.SetText(c.total);
        Receive(c.ack);
        EXPECT_EQ(comm.written.size(), c.framesAfter);
        EXPECT_EQ(Panel0(), c.text);
    }

    // Above 100 at the floors' acknowledgement: no heights block, and the step still reports.
    comm.written.clear();
    tool.floorTable.Edit65.SetText("3");
    UserClick(tool.floorDownload.Button22);
    Receive("01 06 00 00 00 03 C9 CB");
    tool.floorTable.Edit65.SetText("101");
    Receive("01 10 00 20 00 03 81 C2");
    EXPECT_EQ(comm.written.size(), 2u);
    EXPECT_EQ(Panel0(), " 21_楼层序列配置完成！");

    tool.floorTable.Edit65.SetText("x");
    Receive("01 10 00 20 00 03 81 C2");
    EXPECT_EQ(Panel0(), kErrorText);
}

// The total is read again at each acknowledgement: the display floors take at most 100 of it,
// the heights all of it, and a block of no floors or of more than 100 is not sent at all, not
// even counted, while the step still shows its text.
TEST_F(FloorDownloadTest, ATotalAbove100OrOf0AtAnAcknowledgement) {
    tool.floorTable.Edit63.SetText("-10");
    tool.floorTable.Edit64.SetText("89");
    tool.floorTable.CheckBox1.SetChecked(true);
    UserClick(tool.floorTable.Button21);
    ASSERT_EQ(tool.floorTable.Edit65.Text(), "100");

    struct Case {
        const char* name;
        bool atTheFloorsAcknowledgement; // else at the total's
        const char* total;
        std::vector<std::size_t> frameSizes; // of the frames sent, from the total write on
        const char* text;
    };
    const Case cases[] = {
        {"above 100 at the total", false, "150", {8, 209}, "第一步：设置总楼层完成"},
        {"0 at the total", false, "0", {8}, "第一步：设置总楼层完成"},
        {"above 100 at the floors", true, "150", {8, 209}, " 21_楼层序列配置完成！"},
        {"0 at the floors", true, "0", {8, 209}, " 21_楼层序列配置完成！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        comm.written.clear();
        form.State().ReadCount = 0;
        tool.floorTable.Edit65.SetText("100");
        UserClick(tool.floorDownload.Button22);
        if (c.atTheFloorsAcknowledgement)
            Receive("01 06 00 00 00 64 88 21");
        tool.floorTable.Edit65.SetText(c.total);
        Receive(c.atTheFloorsAcknowledgement ? "01 10 00 20 00 64 C0 28"
                                             : "01 06 00 00 00 64 88 21");

        std::vector<std::size_t> frameSizes;
        for (const TMybuf& frame : comm.written)
            frameSizes.push_back(frame.size());
        EXPECT_EQ(frameSizes, c.frameSizes);
        if (frameSizes.size() > 1) {
            EXPECT_EQ(TMybuf(comm.written[1].begin(), comm.written[1].begin() + 7),
                      Bytes("01 10 00 20 00 64 C8"))
                << "100 display floors";
        }
        EXPECT_EQ(form.State().ReadCount, static_cast<int>(c.frameSizes.size()));
        EXPECT_EQ(Panel0(), c.text);
    }
}

TEST_F(FloorDownloadTest, AUserRequestInTheMiddleEndsTheChain) {
    GenerateSmallTable(true);
    UserClick(tool.floorDownload.Button22);
    Receive("01 06 00 00 00 03 C9 CB");
    UserClick(tool.version.Button26);
    Receive("01 10 00 20 00 03 81 C2"); // the floors' acknowledgement, now under "28"
    ASSERT_EQ(comm.written.size(), 3u);
    EXPECT_EQ(comm.written[2], Bytes("01 03 00 FF 00 01 B4 3A"));
    EXPECT_EQ(form.Edit_CMD.Text(), "28");
    EXPECT_EQ(Panel0(), " ");
}

TEST_F(FloorDownloadTest, AnExceptionReplyDoesNotAdvanceTheChain) {
    GenerateSmallTable(true);
    UserClick(tool.floorDownload.Button22);
    Receive("01 86 02 C3 A1");
    EXPECT_EQ(comm.written.size(), 1u);
    EXPECT_EQ(form.Edit_CMD.Text(), "20");
}

} // namespace
} // namespace veltrano::testing

/*
 * Follows the download of the floor table to the sensor, a chain of three writes started by one
 * click. The total goes to register 0 with function 06, then the display floors from register 0x20
 * and the heights from 0x90 with function 10. The acknowledgement of each block triggers the next,
 * so a test generates a table, clicks and then feeds the acknowledgements in order. The table is
 * checked and captured at the click; later edits do not reach the chain. Frames are read from
 * comm.written and the status texts from results.
 */
#include "support/FormFixture.h"

#include <functional>
#include <utility>

namespace veltrano::testing {
namespace {

constexpr const char* kErrorText = " 接收数据出错，请重新配置！";

// Adds a record of status texts to the form, because several texts can replace one another within
// a single reply and the panel keeps just the last.
class FloorDownloadTest : public FormFixture {
protected:
    FloorDownloadTest() {
        // Every status text with the number of frames sent when it was written.
        form.StatusBar1.Changed.Connect([this] {
            // A lone blank is what a request writes to clear the panel. Skipping it leaves the
            // outcome texts.
            if (form.StatusBar1.Panel(0) != " ")
                results.emplace_back(form.StatusBar1.Panel(0), comm.written.size());
        });
    }

    // Display floors -1, 1, 2; heights 0, 30, 30 when configured; total 3.
    void GenerateSmallTable(bool heights) {
        // The range -1 to 2 leaves out display floor 0, which is why three floors result and not
        // four.
        tool.floorTable.Edit63.SetText("-1");
        tool.floorTable.Edit64.SetText("2");
        tool.floorTable.CheckBox2.SetChecked(heights);
        tool.floorTable.Edit16.SetText("30");
        UserClick(tool.floorTable.Button21);
        // Generating also fills in the total. The download takes its length from this field, so
        // later tests can set it apart from the table.
        ASSERT_EQ(tool.floorTable.Edit65.Text(), "3");
    }

    void Receive(const std::string& hexPairs) { comm.Receive(Bytes(hexPairs)); }

    // Pairs of text and number of frames written so far, which shows whether a text came before or
    // after the next block was sent.
    std::vector<std::pair<std::string, std::size_t>> results;
};

TEST_F(FloorDownloadTest, EachBlockFollowsTheAcknowledgementOfTheOneBefore) {
    GenerateSmallTable(true);
    // Switched on so that the check after the click means something: starting a download stops
    // this timer.
    tool.liveStatus.Timer5.SetEnabled(true);
    UserClick(tool.floorDownload.Button22);
    EXPECT_FALSE(tool.liveStatus.Timer5.Enabled());
    ASSERT_EQ(comm.written.size(), 1u);
    // Function 06 to register 0 with the value 3, the total. The acknowledgement of such a write
    // is the same frame sent back.
    EXPECT_EQ(comm.written[0], Bytes("01 06 00 00 00 03 C9 CB"));
    EXPECT_EQ(form.Edit_CMD.Text(), "20");

    Receive("01 06 00 00 00 03 C9 CB");
    ASSERT_EQ(comm.written.size(), 2u);
    // Start 0x0020, 3 registers, 6 data bytes, then -1 as FF FF, 1 and 2, and the checksum.
    EXPECT_EQ(comm.written[1], Bytes("01 10 00 20 00 03 06 FF FF 00 01 00 02 37 F0"));
    EXPECT_EQ(form.Edit_CMD.Text(), "21");
    // The fields mirror the block on its way: start register, quantity and byte count in hex, and
    // the data without blanks.
    EXPECT_EQ(form.Edit72.Text(), "20");
    EXPECT_EQ(tool.floorDownload.Edit70.Text(), "03");
    EXPECT_EQ(tool.floorDownload.Edit77.Text(), "06");
    EXPECT_EQ(tool.floorDownload.Edit78.Text(), "FFFF00010002");

    Receive("01 10 00 20 00 03 81 C2");
    ASSERT_EQ(comm.written.size(), 3u);
    // The heights follow from 0x0090: 0 for the lowest floor, then 30 = 0x1E twice.
    EXPECT_EQ(comm.written[2], Bytes("01 10 00 90 00 03 06 00 00 00 1E 00 1E 00 F3"));
    EXPECT_EQ(form.Edit_CMD.Text(), "22");

    Receive("01 10 00 90 00 03 80 25");
    // The last acknowledgement ends the chain, so neither the frame count nor the code moves on.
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
    // Three frames sent and three received, one log line each.
    EXPECT_EQ(form.Memo_MSG.Lines().size(), 6u);
}

TEST_F(FloorDownloadTest, UnconfiguredHeightsGoOutAsZeros) {
    GenerateSmallTable(false);
    UserClick(tool.floorDownload.Button22);
    Receive("01 06 00 00 00 03 C9 CB");
    Receive("01 10 00 20 00 03 81 C2");
    ASSERT_EQ(comm.written.size(), 3u);
    // The height block is sent even so, and its zeros replace whatever heights the sensor held
    // before.
    EXPECT_EQ(comm.written[2], Bytes("01 10 00 90 00 03 06 00 00 00 00 00 00 E0 FD"));
}

TEST_F(FloorDownloadTest, TheLargestTableGoesOutInOneBlockOfEachKind) {
    tool.floorTable.Edit63.SetText("-10");
    tool.floorTable.Edit64.SetText("89");
    // Includes display floor 0. From -10 to 89 that makes 10 + 1 + 89 = 100 floors; without it
    // there would be 99.
    tool.floorTable.CheckBox1.SetChecked(true);
    tool.floorTable.CheckBox2.SetChecked(true);
    UserClick(tool.floorTable.Button21);
    ASSERT_EQ(tool.floorTable.Edit65.Text(), "100");
    // Row 100 is the last one, physical floor 99, since row 0 is the header.
    form.RunEvent([&] { tool.floorTable.AdvStringGrid1.ClickCell(0, 100); });
    tool.floorTable.Edit10.SetText("65535");
    UserClick(tool.floorTable.Button18);

    UserClick(tool.floorDownload.Button22);
    ASSERT_EQ(comm.written.size(), 1u);
    EXPECT_EQ(comm.written[0], Bytes("01 06 00 00 00 64 88 21"));
    Receive("01 06 00 00 00 64 88 21");
    ASSERT_EQ(comm.written.size(), 2u);
    const TMybuf& floors = comm.written[1];
    // 7 header bytes, 200 data bytes and 2 checksum bytes. The 100 registers stay below the 123
    // that Modbus allows in one write, so no splitting is needed.
    ASSERT_EQ(floors.size(), 209u);
    EXPECT_EQ(TMybuf(floors.begin(), floors.begin() + 9), Bytes("01 10 00 20 00 64 C8 FF F6"))
        << "quantity 100, 200 bytes, first floor -10";
    // The last register lies just before the two checksum bytes; 0x59 is 89.
    EXPECT_EQ(TMybuf(floors.end() - 4, floors.end() - 2), Bytes("00 59")) << "last floor 89";

    Receive("01 10 00 20 00 64 C0 28");
    ASSERT_EQ(comm.written.size(), 3u);
    const TMybuf& heights = comm.written[2];
    ASSERT_EQ(heights.size(), 209u);
    // Seven header bytes and the first two heights. Edit16 was not set in this test, and the
    // second floor goes out with 0x1C = 28.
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
    // Some cases write to the state directly, bypassing the window, and the download must check
    // those entries as well. Indexes there are physical floors.
    auto& state = form.State();
    // Heights are unsigned and display floors signed, so 40000 is refused as a display floor
    // although it would pass as a height. The first bad entry in row order is named, display floor
    // before height.
    const Case cases[] = {
        {"a height that is no integer",
         [&] {
             // The new height applies from physical floor 1, since floor 0 gets 0, so floor 1 is
             // the one named.
             tool.floorTable.Edit16.SetText("2.8");
             UserClick(tool.floorTable.Button21);
         },
         "物理层1：层高“2.8”不是整数"},
        {"a height beyond 16 bits",
         [&] {
             // Row 3 of the grid is physical floor 2, the number the message uses.
             form.RunEvent([&] { tool.floorTable.AdvStringGrid1.ClickCell(0, 3); });
             tool.floorTable.Edit10.SetText("70000");
             UserClick(tool.floorTable.Button18);
         },
         "物理层2：层高“70000”超出范围（0到65535）"},
        {"a negative height", [&] { state.FloorHeights[1] = "-1"; },
         "物理层1：层高“-1”超出范围（0到65535）"},
        {"an empty height", [&] { state.FloorHeights[0] = ""; }, "物理层0：层高为空"},
        {"a display floor beyond 16 bits", [&] { state.DisplayFloors[2] = "40000"; },
         "物理层2：显示层“40000”超出范围（-32768到32767）"},
        {"the display floor comes first in its row",
         [&] {
             state.DisplayFloors[1] = "x";
             state.FloorHeights[1] = "y";
         },
         "物理层1：显示层“x”不是整数"},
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
        // Generating again undoes what the case before spoiled, including the total in Edit65 and
        // the height in Edit16.
        GenerateSmallTable(true);
        c.spoil();
        dialogs.messages.clear();
        // A recognisable code that a started download would replace with 20.
        form.Edit_CMD.SetText("28");
        const auto countBefore = state.ReadCount;
        tool.liveStatus.Timer5.SetEnabled(true);

        UserClick(tool.floorDownload.Button22);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, c.message);
        EXPECT_EQ(dialogs.messages[0].caption, "提示");
        // The frames are not cleared between cases, so this covers the cases already run too.
        EXPECT_TRUE(comm.written.empty());
        EXPECT_EQ(state.ReadCount, countBefore);
        EXPECT_EQ(form.Edit_CMD.Text(), "28");
        EXPECT_TRUE(form.Memo_MSG.Lines().empty());
        // The timer stops at the click even when the table is refused.
        EXPECT_FALSE(tool.liveStatus.Timer5.Enabled());
    }
}

// Only the rows the total sends are checked: rows beyond it never reach the sensor.
TEST_F(FloorDownloadTest, RowsBeyondTheTotalAreNotChecked) {
    GenerateSmallTable(true);
    // Index 2 is the third row. With a total of 2 just rows 0 and 1 are sent, so this entry is not
    // reported.
    form.State().FloorHeights[2] = "2.8";
    tool.floorTable.Edit65.SetText("2");
    UserClick(tool.floorDownload.Button22);
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_EQ(comm.written.size(), 1u);
    Receive("01 06 00 00 00 02 08 0B");
    Receive("01 10 00 20 00 02 40 02");
    ASSERT_EQ(comm.written.size(), 3u);
    // The quantity follows the total and not the table: 2 registers, 4 bytes, heights 0 and 30.
    EXPECT_EQ(comm.written[2], Bytes("01 10 00 90 00 02 04 00 00 00 1E 7A CB"));
}

// What goes out is what was checked at the click: an edit, a new generation or a new total
// while the chain runs changes the window's table, not the download.
TEST_F(FloorDownloadTest, TheChainSendsTheTableCheckedAtTheClick) {
    struct Case {
        const char* name;
        // Run three times in each case, so that the step after each acknowledgement meets a
        // changed window. The changes would be refused, or would give other frames, if the chain
        // read the table again.
        std::function<void()> change; // after the click, and again at each acknowledgement
    };
    const Case cases[] = {
        {"a total that is no number", [&] { tool.floorTable.Edit65.SetText("x"); }},
        {"a total above 100", [&] { tool.floorTable.Edit65.SetText("150"); }},
        {"a total of 0", [&] { tool.floorTable.Edit65.SetText("0"); }},
        {"a longer total", [&] { tool.floorTable.Edit65.SetText("5"); }},
        {"a height beyond 16 bits",
         [&] {
             form.RunEvent([&] { tool.floorTable.AdvStringGrid1.ClickCell(0, 2); });
             tool.floorTable.Edit10.SetText("70000");
             UserClick(tool.floorTable.Button18);
         }},
        {"another table generated",
         [&] {
             // From -5 to 20 without 0 gives 25 floors, so the total, the display floors and the
             // heights all differ from what was captured.
             tool.floorTable.Edit63.SetText("-5");
             tool.floorTable.Edit64.SetText("20");
             tool.floorTable.Edit16.SetText("45");
             UserClick(tool.floorTable.Button21);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GenerateSmallTable(true);
        // Cleared in each case because the same three frames are expected again.
        comm.written.clear();
        results.clear();
        UserClick(tool.floorDownload.Button22);
        c.change();
        Receive("01 06 00 00 00 03 C9 CB");
        c.change();
        Receive("01 10 00 20 00 03 81 C2");
        c.change();
        Receive("01 10 00 90 00 03 80 25");

        EXPECT_EQ(comm.written,
                  (std::vector<TMybuf>{Bytes("01 06 00 00 00 03 C9 CB"),
                                       Bytes("01 10 00 20 00 03 06 FF FF 00 01 00 02 37 F0"),
                                       Bytes("01 10 00 90 00 03 06 00 00 00 1E 00 1E 00 F3")}));
        // Shows the data that was sent, heights 0, 30 and 30, although the window's table may have
        // changed by now.
        EXPECT_EQ(tool.floorDownload.Edit78.Text(), "0000001E001E");
        const std::vector<std::pair<std::string, std::size_t>> expected = {
            {"第一步：设置总楼层完成", 2},
            {" 21_楼层序列配置完成！", 3},
            {" 22_楼层高度配置完成！", 3}};
        EXPECT_EQ(results, expected);
    }
}

// A step that cannot go out ends the chain and says which; no "完成" text of a step whose next
// block did not go, and no box from a reply the user did not ask for just now. An address
// field of "00" still matches an acknowledgement from 00, but names no single device.
TEST_F(FloorDownloadTest, ARefusedStepEndsTheChainSayingWhichStep) {
    struct Case {
        const char* name;
        // Chooses the step that fails: the spoiling happens just before this acknowledgement
        // arrives, so the block it would release is the one that cannot go out.
        bool atTheFloorsAcknowledgement; // else at the total's
        std::function<void()> spoil;
        const char* ack;
        const char* text;
    };
    // Where the address field becomes 00, the acknowledgement carries 00 as well. With 01 it would
    // not match, and the chain would keep waiting instead of ending.
    const Case cases[] = {
        {"the address of no device, display floors", false, [&] { form.Edit3.SetText("00"); },
         "00 06 00 00 00 03 C8 1A",
         "发送楼层配置中止：第二步（显示层）未发出，设备ID应为01到F7的十六进制数"},
        {"the port closed, display floors", false, [&] { comm.open = false; },
         "01 06 00 00 00 03 C9 CB", "发送楼层配置中止：第二步（显示层）未发出，串口未打开"},
        {"the address of no device, heights", true, [&] { form.Edit3.SetText("00"); },
         "00 10 00 20 00 03 80 13",
         "发送楼层配置中止：第三步（层高）未发出，设备ID应为01到F7的十六进制数"},
        {"the port closed, heights", true, [&] { comm.open = false; }, "01 10 00 20 00 03 81 C2",
         "发送楼层配置中止：第三步（层高）未发出，串口未打开"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the spoiling of the case before, since the click needs an open port and a valid
        // address.
        comm.open = true;
        form.Edit3.SetText("01");
        GenerateSmallTable(true);
        comm.written.clear();
        UserClick(tool.floorDownload.Button22);
        // The heights cases first need the display floors on the line, so the total is
        // acknowledged while everything is still in order.
        if (c.atTheFloorsAcknowledgement)
            Receive("01 06 00 00 00 03 C9 CB");
        const std::size_t sent = comm.written.size();
        // Drops the completion text of a step that did succeed, which would otherwise trip the
        // check below.
        results.clear();
        c.spoil();
        Receive(c.ack);
        EXPECT_EQ(comm.written.size(), sent);
        EXPECT_EQ(Panel0(), c.text);
        for (const auto& [text, frames] : results)
            EXPECT_EQ(text.find("完成"), std::string::npos) << text;
        // The failure comes from a reply and not from a click, so it is reported in the status bar
        // alone.
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_FALSE(form.Watch().Armed());

        // The chain is over: an acknowledgement that comes anyway sends nothing more.
        comm.open = true;
        // With the port open and the address valid again, nothing but the ended chain can hold
        // back a further frame.
        form.Edit3.SetText("01");
        Receive("01 10 00 20 00 03 81 C2");
        EXPECT_EQ(comm.written.size(), sent);
    }
}

// One transaction at a time: a click while the chain runs waits for it to end, and the chain
// is not broken up.
TEST_F(FloorDownloadTest, AUserRequestInTheMiddleWaitsForTheChain) {
    GenerateSmallTable(true);
    UserClick(tool.floorDownload.Button22);
    Receive("01 06 00 00 00 03 C9 CB");
    UserClick(tool.version.Button26);
    // The total and the display floors; the read is held back although it was clicked before the
    // heights were sent.
    ASSERT_EQ(comm.written.size(), 2u) << "the version read waits";
    Receive("01 10 00 20 00 03 81 C2");
    ASSERT_EQ(comm.written.size(), 3u);
    EXPECT_EQ(comm.written[2], Bytes("01 10 00 90 00 03 06 00 00 00 1E 00 1E 00 F3"));
    Receive("01 10 00 90 00 03 80 25");
    // The waiting read has gone out by now, yet the chain's result is still in view.
    EXPECT_EQ(Panel0(), " 22_楼层高度配置完成！");
    ASSERT_EQ(comm.written.size(), 4u);
    // The last acknowledgement of the chain releases the version read, and the code changes to 28
    // at that moment.
    EXPECT_EQ(comm.written[3], Bytes("01 03 00 FF 00 01 B4 3A"));
    EXPECT_EQ(form.Edit_CMD.Text(), "28");
}

TEST_F(FloorDownloadTest, AnExceptionReplyDoesNotAdvanceTheChain) {
    GenerateSmallTable(true);
    UserClick(tool.floorDownload.Button22);
    // 0x86 refuses function 06, the write of the total. The display floors are not sent, so the
    // sensor does not get a new sequence next to a total it rejected.
    Receive("01 86 02 C3 A1");
    EXPECT_EQ(comm.written.size(), 1u);
    EXPECT_EQ(form.Edit_CMD.Text(), "20");
    EXPECT_EQ(Panel0(), "设备拒绝请求（功能码06，异常码02）");
}

} // namespace
} // namespace veltrano::testing

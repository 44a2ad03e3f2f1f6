/*
 * Drives the total-floors buttons against a fake line and checks the frames written, the texts
 * shown and the replies taken. Writing stops polling, checks the number, then sends; reading puts
 * the low byte of the reply in Edit65, the box the write takes its number from.
 */
#include "support/FormFixture.h"

namespace veltrano::testing {
namespace {

class TotalFloorsTest : public FormFixture {
protected:
    void Receive(const std::string& hexPairs) { comm.Receive(Bytes(hexPairs)); }
};

TEST_F(TotalFloorsTest, TheTotalIsWrittenAsTheLowByteOfRegister0) {
    struct Case {
        const char* total;
        const char* frame;
    };
    for (const auto& [total, frame] :
         {Case{"22", "01 06 00 00 00 16 08 04"}, Case{"100", "01 06 00 00 00 64 88 21"},
          Case{"1", "01 06 00 00 00 01 48 0A"}}) {
        SCOPED_TRACE(total);
        // Each round leaves its write unanswered, so the old frame is cleared and the deadline
        // passed before the next click.
        comm.written.clear();
        PassDeadline();
        tool.floorTable.Edit65.SetText(total);
        UserClick(tool.totalFloors.Button9);
        ASSERT_EQ(comm.written.size(), 1u);
        EXPECT_EQ(comm.written[0], Bytes(frame));
        EXPECT_EQ(form.Edit_CMD.Text(), "18");
        EXPECT_EQ(form.Edit72.Text(), "00");
    }

    PassDeadline();
    tool.floorTable.Edit65.SetText("22");
    UserClick(tool.totalFloors.Button9);
    comm.written.clear();
    // A single write is acknowledged by the same frame sent back, so this reply equals the request
    // for 22 (0x16).
    Receive("01 06 00 00 00 16 08 04");
    EXPECT_EQ(Panel0(), "总层数配置成功");
    EXPECT_TRUE(comm.written.empty()) << "a stand-alone write starts no download";
}

// A refusal must leave no trace of a request: no frame, no count, and the code set here unchanged.
// Text that is no number is reported as an error instead of the range message.
TEST_F(TotalFloorsTest, ATotalOutside1To100IsRefusedBeforeCounting) {
    form.Edit_CMD.SetText("28");
    // 65536 would become 0 in a 16-bit register, so the range is checked on the full number.
    for (const char* total : {"0", "101", "-1", "65536"}) {
        SCOPED_TRACE(total);
        dialogs.messages.clear();
        // Each refused click stops the timer, so it is started again for every case; otherwise
        // later rounds would pass without testing anything.
        tool.liveStatus.Timer5.SetEnabled(true);
        tool.floorTable.Edit65.SetText(total);
        UserClick(tool.totalFloors.Button9);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, "楼层范围超限（允许范围：1-100）");
        EXPECT_EQ(dialogs.messages[0].caption, "提示");
        EXPECT_FALSE(tool.liveStatus.Timer5.Enabled()) << "polling stops before the check";
    }
    tool.floorTable.Edit65.SetText("22 floors");
    UserClick(tool.totalFloors.Button9);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0], "'22 floors' is not a valid integer value");

    EXPECT_TRUE(comm.written.empty());
    EXPECT_EQ(form.State().ReadCount, 0);
    EXPECT_EQ(form.Edit_CMD.Text(), "28");
}

TEST_F(TotalFloorsTest, TheReadShowsTheLowByte) {
    UserClick(tool.totalFloors.Button14);
    ASSERT_EQ(comm.written.size(), 1u);
    EXPECT_EQ(comm.written[0], Bytes("01 03 00 00 00 01 84 0A"));
    EXPECT_EQ(form.Edit_CMD.Text(), "19");

    Receive("01 03 02 00 03 F8 45");
    EXPECT_EQ(tool.floorTable.Edit65.Text(), "3");
    EXPECT_EQ(Panel0(), "读取总层数成功");
    UserClick(tool.totalFloors.Button14);
    // 0x0105 is 261 as a whole register, but only its low byte, 5, is shown.
    Receive("01 03 02 01 05 79 D7");
    EXPECT_EQ(tool.floorTable.Edit65.Text(), "5") << "the high byte is ignored";

    // A reply cut off after four bytes is reported and leaves the last good total in the box.
    UserClick(tool.totalFloors.Button14);
    Receive("01 03 02 00");
    EXPECT_EQ(Panel0(), " 接收数据出错，请重新配置！");
    EXPECT_EQ(tool.floorTable.Edit65.Text(), "5");
}

// After Button9 this same acknowledgement reports success. Here another button's request is the
// current one, so it shows nothing, counts nothing and sends nothing further.
TEST_F(TotalFloorsTest, AWriteAcknowledgedUnderTheSummaryCodeStartsNothing) {
    UserClick(tool.version.Button13);
    comm.written.clear();
    Receive("01 06 00 00 00 16 08 04");
    EXPECT_TRUE(comm.written.empty());
    EXPECT_EQ(Panel0(), " ");
    EXPECT_EQ(form.State().ReceiveCount, 0) << "an acknowledgement is no reply to a read";
}

} // namespace
} // namespace veltrano::testing

/*
 * Drives the read-back of a floor table from the device through the real form: a click writes a
 * Modbus RTU read request, and the test feeds the reply in by hand. The count has to be read
 * first, because it sizes AdvStringGrid2 and sets how many values a later reply must bring and may
 * write. Display floors then fill column 1 and heights column 2. Edit17 is shared by both steps:
 * the count reply writes it, and the next value request takes its quantity from it.
 */
#include "support/FormFixture.h"

#include <vector>

namespace veltrano::testing {
namespace {

using Texts = std::vector<std::string>;

class FloorReadBackTest : public FormFixture {
protected:
    void Receive(const std::string& hexPairs) { comm.Receive(Bytes(hexPairs)); }

    // Sends the count request before its reply is fed in, as the device would answer it.
    void ReadCount(const std::string& reply) {
        UserClick(tool.floorReadBack.Button19);
        Receive(reply);
    }

    // Starts at row 1 to leave the header out, so index 0 of the result is physical floor 0. A
    // grid with nothing but its header gives an empty list.
    Texts Column(int column) const {
        Texts texts;
        for (int row = 1; row < tool.floorReadBack.AdvStringGrid2.RowCount(); ++row)
            texts.push_back(tool.floorReadBack.AdvStringGrid2.Cell(column, row));
        return texts;
    }
};

TEST_F(FloorReadBackTest, RequestsTakeTheirQuantityFromEdit17) {
    struct Case {
        Button* button;
        const char* count;
        const char* frame;
        const char* code;
    };
    // The count request asks for one register whatever Edit17 holds: with "10" its quantity is
    // still 00 01. The other two carry Edit17 in bytes 4 and 5, so "10" becomes 00 0A, and start
    // at registers 0x20 and 0x90.
    const Case cases[] = {
        {&tool.floorReadBack.Button19, "10", "01 03 00 00 00 01 84 0A", "23"},
        {&tool.floorReadBack.Button20, "3", "01 03 00 20 00 03 04 01", "24"},
        {&tool.floorReadBack.Button23, "3", "01 03 00 90 00 03 05 E6", "25"},
        {&tool.floorReadBack.Button20, "10", "01 03 00 20 00 0A C4 07", "24"},
        {&tool.floorReadBack.Button23, "10", "01 03 00 90 00 0A C5 E0", "25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.count);
        comm.written.clear();
        // No reply is fed in this loop, so the deadline passes between one request and the next
        // instead.
        PassDeadline();
        tool.floorReadBack.Edit17.SetText(c.count);
        UserClick(*c.button);
        ASSERT_EQ(comm.written.size(), 1u);
        EXPECT_EQ(comm.written[0], Bytes(c.frame));
        EXPECT_EQ(form.Edit_CMD.Text(), c.code);
    }
}

TEST_F(FloorReadBackTest, TheCountSizesTheGridAndTheValuesFillIt) {
    // The register 00 03 gives three floors, hence four rows with the header, and column 0 is
    // numbered from 0 at once.
    ReadCount("01 03 02 00 03 F8 45");
    EXPECT_EQ(Panel0(), "23_读取设备总层数成功");
    EXPECT_EQ(tool.floorReadBack.Edit17.Text(), "3");
    EXPECT_EQ(form.State().DeviceFloorCount, 3);
    EXPECT_EQ(tool.floorReadBack.AdvStringGrid2.RowCount(), 4);
    EXPECT_EQ(Column(0), (Texts{"0", "1", "2"}));

    UserClick(tool.floorReadBack.Button20);
    // Two bytes a value, high byte first: FF FF is -1, 00 01 is 1.
    Receive("01 03 06 FF FF 00 01 00 02 F1 6F");
    EXPECT_EQ(Column(1), (Texts{"-1", "1", "2"}));
    EXPECT_EQ(Panel0(), "24_读取显示层序列成功");

    UserClick(tool.floorReadBack.Button23);
    Receive("01 03 06 00 00 00 1E 00 1E C1 7B");
    EXPECT_EQ(Column(2), (Texts{"0", "30", "30"}));
    EXPECT_EQ(Panel0(), "25_读取楼层高度成功");

    EXPECT_TRUE(form.State().DisplayFloors.empty()) << "the read-back never touches the table";
}

// The count travels in one register, but only its low byte is the count.
TEST_F(FloorReadBackTest, TheCountIsTheLowByteOfItsRegister) {
    struct Case {
        const char* reply;
        const char* shown;
        int rows;
    };
    // 01 03 would be 259 as a whole register but counts as 3, and FF 02 counts as 2.
    const Case cases[] = {
        {"01 03 02 01 03 F9 D5", "3", 4},
        {"01 03 02 FF 02 78 75", "2", 3},
        {"01 03 02 00 03 F8 45", "3", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        ReadCount(c.reply);
        EXPECT_EQ(tool.floorReadBack.Edit17.Text(), c.shown);
        EXPECT_EQ(form.State().DeviceFloorCount, c.rows - 1);
        EXPECT_EQ(tool.floorReadBack.AdvStringGrid2.RowCount(), c.rows);
        EXPECT_EQ(Panel0(), "23_读取设备总层数成功");
    }
}

TEST_F(FloorReadBackTest, ValuesAreSigned16Bit) {
    ReadCount("01 03 02 00 02 39 85");
    UserClick(tool.floorReadBack.Button20);
    // 80 00 and 7F FF are the two ends of a signed register.
    Receive("01 03 04 80 00 7F FF B3 83");
    EXPECT_EQ(Column(1), (Texts{"-32768", "32767"}));
}

TEST_F(FloorReadBackTest, ASmallerCountKeepsTheValuesOfTheRowsThatRemain) {
    ReadCount("01 03 02 00 03 F8 45");
    UserClick(tool.floorReadBack.Button20);
    Receive("01 03 06 FF FF 00 01 00 02 F1 6F");

    // Going from three floors to two drops the last row and leaves the values above it in place.
    ReadCount("01 03 02 00 02 39 85");
    EXPECT_EQ(tool.floorReadBack.AdvStringGrid2.RowCount(), 3);
    EXPECT_EQ(Column(1), (Texts{"-1", "1"}));

    ReadCount("01 03 02 00 00 B8 44");
    EXPECT_EQ(tool.floorReadBack.AdvStringGrid2.RowCount(), 1) << "only the header row";
    UserClick(tool.floorReadBack.Button20);
    // Three values arrive for a table of no floors: the reply is reported as a success, but the
    // grid does not grow to take them.
    Receive("01 03 06 00 05 00 06 00 07 4C B6");
    EXPECT_EQ(Panel0(), "24_读取显示层序列成功");
    EXPECT_EQ(tool.floorReadBack.AdvStringGrid2.RowCount(), 1);
}

TEST_F(FloorReadBackTest, ValuesBeforeAnyCountWriteNothing) {
    UserClick(tool.floorReadBack.Button20);
    Receive("01 03 06 00 05 00 06 00 07 4C B6");
    EXPECT_EQ(Panel0(), "24_读取显示层序列成功");
    // The ten rows the grid starts with stay blank, so what is written depends on the count that
    // was read and not on the rows at hand.
    EXPECT_EQ(Column(1), Texts(10, ""));
}

TEST_F(FloorReadBackTest, AValueReplyShorterThanTheCountChangesNoCell) {
    ReadCount("01 03 02 00 03 F8 45");
    // Makes the request ask for one value while the count read is still 3. The reply is measured
    // against the count, so even the one value it brings is not written.
    tool.floorReadBack.Edit17.SetText("1");
    UserClick(tool.floorReadBack.Button23);
    Receive("01 03 02 00 05 78 47"); // one value: 7 bytes where three need 9
    EXPECT_EQ(Panel0(), " 接收数据出错，请重新配置！");
    EXPECT_EQ(Column(2), Texts(3, ""));
}

TEST_F(FloorReadBackTest, ACountThatCannotBeSentIsRefused) {
    // A code no read-back uses, so that a refused click that changed it would show.
    form.Edit_CMD.SetText("15");
    for (const char* count : {"256", "-1", "1000"}) {
        SCOPED_TRACE(count);
        dialogs.messages.clear();
        tool.floorReadBack.Edit17.SetText(count);
        UserClick(tool.floorReadBack.Button20);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, "读取层数超限（允许范围：0-255）");
        EXPECT_EQ(dialogs.messages[0].caption, "提示");
    }
    EXPECT_TRUE(comm.written.empty());
    EXPECT_EQ(form.State().ReadCount, 0);
    EXPECT_EQ(form.Edit_CMD.Text(), "15");

    // A text that is no number fails later than a number out of range: the three refusals above
    // left ReadCount at 0, while this click has already raised it.
    tool.floorReadBack.Edit17.SetText("ten");
    UserClick(tool.floorReadBack.Button23);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0], "'ten' is not a valid integer value");
    EXPECT_TRUE(comm.written.empty());
    EXPECT_EQ(form.State().ReadCount, 1) << "counted before its value text failed";

    tool.floorReadBack.Edit17.SetText("255");
    UserClick(tool.floorReadBack.Button20);
    ASSERT_EQ(comm.written.size(), 1u);
    // Byte 5 is the low byte of the quantity, and 255 is the largest count accepted.
    EXPECT_EQ(comm.written[0][5], 0xFF);
}

} // namespace
} // namespace veltrano::testing

#include "shell/TrafficLog.h"
#include "support/WindowFixture.h"

namespace veltrano::testing {
namespace {

TEST(TrafficLogLine, PrefixThenEachByteWithATrailingBlank) {
    EXPECT_EQ(FormatLogLine(kSentPrefix, Bytes("01 03 00 FF 00 01 B4 3A")),
              "串口发送：01 03 00 FF 00 01 B4 3A ");
    EXPECT_EQ(FormatLogLine(kReceivedPrefix, Bytes("0a ff 00")), "串口接收：0A FF 00 ");
    EXPECT_EQ(FormatLogLine(kSentPrefix, {}), "串口发送：");
}

// A log line is one line on every system: bytes that are CR and LF show as hex digits, and no
// line end of any system is added, so the view's own line breaks are the only ones.
TEST(TrafficLogLine, HoldsNoLineBreakForAnyByte) {
    TMybuf every(256);
    for (std::size_t value = 0; value < every.size(); ++value)
        every[value] = static_cast<std::uint8_t>(value);
    const std::string line = FormatLogLine(kReceivedPrefix, every);
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(line.size(), kReceivedPrefix.size() + 3 * every.size());
    EXPECT_EQ(FormatLogLine(kSentPrefix, Bytes("0D 0A")), "串口发送：0D 0A ");
}

using TrafficLogTest = ShellFixture;

TEST_F(TrafficLogTest, LinesAppearInOrderAndDoubleClickClearsOnlyTheLog) {
    form.MSG_SD_LST(Bytes("00 03"));
    form.MSG_RC_LST(Bytes("00 03 02"));
    form.State().ReadCount = 4;
    form.Edit75.SetText("4");
    EXPECT_EQ(form.Memo_MSG.Lines(),
              (std::vector<std::string>{"串口发送：00 03 ", "串口接收：00 03 02 "}));

    form.Memo_MSG.DblClick();
    EXPECT_TRUE(form.Memo_MSG.Lines().empty());
    EXPECT_EQ(form.State().ReadCount, 4);
    EXPECT_EQ(form.Edit75.Text(), "4");

    form.MSG_LST(Bytes("01"));
    EXPECT_EQ(form.Memo_MSG.Lines().size(), 1u);
}

} // namespace
} // namespace veltrano::testing

#include "shell/TrafficLog.h"
#include "support/FormFixture.h"

namespace veltrano::testing {
namespace {

TEST(TrafficLogLine, PrefixThenEachByteWithATrailingBlank) {
    EXPECT_EQ(FormatLogLine(kSentPrefix, Bytes("01 03 00 FF 00 01 B4 3A")),
              "串口发送：01 03 00 FF 00 01 B4 3A ");
    EXPECT_EQ(FormatLogLine(kReceivedPrefix, Bytes("0a ff 00")), "串口接收：0A FF 00 ");
    EXPECT_EQ(FormatLogLine(kSentPrefix, {}), "串口发送：");
}

using TrafficLogTest = FormFixture;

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

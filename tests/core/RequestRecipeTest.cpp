#include "link/SensorRegisters.h"
#include "support/FormFixture.h"

namespace veltrano::testing {
namespace {

using RequestRecipeTest = FormFixture;

TEST_F(RequestRecipeTest, VersionReadSendsCountsMarksAndLogs) {
    tool.liveStatus.Timer5.SetEnabled(true);
    UserClick(tool.version.Button26);

    ASSERT_EQ(comm.written.size(), 1u);
    EXPECT_EQ(comm.written[0], Bytes("01 03 00 FF 00 01 B4 3A"));
    EXPECT_EQ(form.Edit72.Text(), "FF");
    EXPECT_EQ(form.Edit_CMD.Text(), "28");
    EXPECT_EQ(form.State().ReadCount, 1);
    EXPECT_EQ(form.Edit75.Text(), "1");
    EXPECT_EQ(LastLogLine(), "串口发送：01 03 00 FF 00 01 B4 3A ");
    EXPECT_FALSE(tool.liveStatus.Timer5.Enabled()) << "a request button stops polling";
}

TEST_F(RequestRecipeTest, SummaryReadTakesItsCodeFromTheRegisterText) {
    UserClick(tool.version.Button13);
    ASSERT_EQ(comm.written.size(), 1u);
    EXPECT_EQ(comm.written[0], Bytes("01 03 00 00 00 03 05 CB"));
    EXPECT_EQ(form.Edit_CMD.Text(), "00");
}

TEST_F(RequestRecipeTest, CounterOverwritesATypedText) {
    UserClick(tool.version.Button26);
    form.Edit75.SetText("typed");
    UserClick(tool.version.Button13);
    EXPECT_EQ(form.State().ReadCount, 2);
    EXPECT_EQ(form.Edit75.Text(), "2");
}

TEST_F(RequestRecipeTest, ClosedPortStillCountsMarksAndLogs) {
    comm.open = false;
    UserClick(tool.version.Button26);
    EXPECT_TRUE(comm.written.empty());
    EXPECT_EQ(form.State().ReadCount, 1);
    EXPECT_EQ(form.Edit_CMD.Text(), "28");
    ASSERT_EQ(form.Memo_MSG.Lines().size(), 1u);
    EXPECT_EQ(LastLogLine(), "串口发送：01 03 00 FF 00 01 B4 3A ");
}

TEST_F(RequestRecipeTest, BlanksInTheAddressAreLeftOut) {
    form.Edit3.SetText(" 0 1");
    UserClick(tool.version.Button26);
    ASSERT_EQ(comm.written.size(), 1u);
    EXPECT_EQ(comm.written[0], Bytes("01 03 00 FF 00 01 B4 3A"));
    EXPECT_EQ(form.Edit3.Text(), " 0 1");
}

TEST_F(RequestRecipeTest, LowercaseAddressChecksumsLikeUppercase) {
    form.Edit3.SetText("0a");
    UserClick(tool.version.Button26);
    form.Edit3.SetText("0A");
    UserClick(tool.version.Button26);
    ASSERT_EQ(comm.written.size(), 2u);
    EXPECT_EQ(comm.written[0], comm.written[1]);
}

TEST_F(RequestRecipeTest, NonHexAddressStopsWithTheErrorBoxAfterCounting) {
    form.Edit_CMD.SetText("15");
    form.Edit3.SetText("G1");
    UserClick(tool.version.Button26);

    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0], "'$G1' is not a valid integer value");
    EXPECT_TRUE(comm.written.empty());
    EXPECT_TRUE(form.Memo_MSG.Lines().empty());
    EXPECT_EQ(form.State().ReadCount, 1);
    EXPECT_EQ(form.Edit_CMD.Text(), "") << "replies are ignored until the next complete request";
}

TEST_F(RequestRecipeTest, AFullWidthAddressIsNamedWholeInTheErrorBox) {
    form.Edit3.SetText("０１"); // typed with a Chinese input method
    UserClick(tool.version.Button26);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0], "'$０１' is not a valid integer value");
    EXPECT_TRUE(comm.written.empty());
}

TEST_F(RequestRecipeTest, FailingInputCheckStopsBeforeCounting) {
    tool.liveStatus.Timer5.SetEnabled(true);
    form.SendRequest({.request = ReadHolding(sensor::kDetectionMode, 1),
                      .stopsPolling = true,
                      .inputsValid = [] { return false; },
                      .commandCode = "12"});
    EXPECT_FALSE(tool.liveStatus.Timer5.Enabled());
    EXPECT_EQ(form.State().ReadCount, 0);
    EXPECT_EQ(form.Edit72.Text(), "00");
    EXPECT_TRUE(comm.written.empty());
}

TEST_F(RequestRecipeTest, WordsAreTakenAfterCountingAndTheRegisterText) {
    form.Edit_CMD.SetText("20");
    form.SendRequest({.request = WriteMultiple(sensor::kStuckMaximum, {}),
                      .stopsPolling = false,
                      .takeWords =
                          [&](ModbusRequest& request) {
                              EXPECT_EQ(form.State().ReadCount, 1);
                              EXPECT_EQ(form.Edit72.Text(), "0A");
                              request.words = {1, 2};
                              form.Edit73.SetText("00010002");
                          },
                      .commandCode = "29",
                      .clearsCommandCode = false});
    ASSERT_EQ(comm.written.size(), 1u);
    const TMybuf sent = comm.written[0];
    EXPECT_EQ(TMybuf(sent.begin(), sent.end() - 2), Bytes("01 10 00 0A 00 02 04 00 01 00 02"));
    EXPECT_EQ(form.Edit73.Text(), "00010002");
    EXPECT_EQ(form.Edit_CMD.Text(), "29");
}

} // namespace
} // namespace veltrano::testing

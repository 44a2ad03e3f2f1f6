/*
 * Runs the window model with no feature attached and checks what it does by itself: a request is
 * framed, sent, counted and shown, and its reply goes to whichever decoder was registered for it.
 */
#include "link/SensorRegisters.h"
#include "support/WindowFixture.h"

namespace veltrano::testing {
namespace {

// The window model without any feature: the recipe, the dispatcher and the hooks the features
// fill, seen from the window's side.
using ShellAloneTest = ShellFixture;

// The buttons exist by name, but without a feature their clicks send nothing and count no read.
TEST_F(ShellAloneTest, NoFeatureIsBound) {
    UserClick(form.Get<Button>("Button26"));
    UserClick(form.Get<Button>("Button7"));
    EXPECT_TRUE(comm.written.empty());
    EXPECT_EQ(form.State().ReadCount, 0);
}

// The hook runs for the first request and is skipped for the second, which sets stopsPolling to
// false. Nothing answers the first, so its deadline is passed before the second is sent.
TEST_F(ShellAloneTest, ARequestStopsPollingThroughTheHook) {
    int stops = 0;
    form.SetStopPollingHook([&] { ++stops; });
    form.SendRequest({.request = ReadHolding(sensor::kVersion, 1), .commandCode = "28"});
    PassDeadline();
    form.SendRequest({.request = ReadHolding(sensor::kStatusBlock, sensor::kStatusRegisters),
                      .stopsPolling = false,
                      .commandCode = "15"});
    EXPECT_EQ(stops, 1);
    ASSERT_EQ(comm.written.size(), 2u);
    EXPECT_EQ(comm.written[0], Bytes("01 03 00 FF 00 01 B4 3A"));
    EXPECT_EQ(comm.written[1], Bytes("01 03 00 03 00 1C B4 03"));
    EXPECT_EQ(form.Edit_CMD.Text(), "15");
    EXPECT_EQ(form.Edit75.Text(), "2");
}

// The reply does not carry the code "28"; the decoder is found by the reply's function together
// with the code of the request still outstanding. It receives the whole frame, checksum included.
TEST_F(ShellAloneTest, AReplyReachesTheDecoderOfTheOutstandingCode) {
    std::vector<TMybuf> decoded;
    form.Dispatcher().Register(FunctionCode::ReadHolding, "28",
                               [&](const TMybuf& reply) { decoded.push_back(reply); });
    form.SendRequest({.request = ReadHolding(sensor::kVersion, 1), .commandCode = "28"});
    comm.Receive(Bytes("01 03 02 01 02 38 15"));
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0], Bytes("01 03 02 01 02 38 15"));
    EXPECT_EQ(form.Edit76.Text(), "1");
    EXPECT_EQ(LastLogLine(), "串口接收：01 03 02 01 02 38 15 ");
}

} // namespace
} // namespace veltrano::testing

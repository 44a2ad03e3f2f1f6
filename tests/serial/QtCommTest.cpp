/*
 * Drives a serial port over a pseudo-terminal pair: the test plays the device at the master end
 * while the port holds the slave end. The port's callbacks gather the chunks, the time of the
 * latest one and the number of losses in the fixture, and the waits run the event loop so that
 * these can arrive. A typical test opens the port, writes at one end, waits for a condition and
 * then checks what was gathered. Covered are the grouping of bytes into chunks, writing, line
 * settings, refused openings and the loss of the device, once with the whole service tool on top.
 */
#include "serial/QtComm.h"
#include "features/ServiceTool.h"
#include "serial/SystemPortList.h"
#include "support/Fakes.h"
#include "support/posix/PtyPair.h"
#include "support/qt/EventWait.h"
#include "support/qt/RuntimeDirOverride.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <termios.h>
#include <time.h>

namespace veltrano::testing {
namespace {

using namespace std::chrono_literals;

// Long enough for a loaded machine; the waits end as soon as the expected event comes.
constexpr auto kPatience = 10s;

// The period of 251 does not divide the sizes of usual buffers, so a lost or repeated block shows
// up as wrong bytes: the byte at 2048 is 40, not 0 as at the start.
TMybuf Pattern(std::size_t size) {
    TMybuf bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(i % 251);
    return bytes;
}

// For checks on the bytes alone, wherever the chunks were cut.
TMybuf Joined(const std::vector<TMybuf>& parts) {
    TMybuf all;
    for (const TMybuf& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Processor time, not time on the clock: waiting for events adds next to nothing, while a loop
// that keeps firing adds nearly as much as the time that passes.
std::chrono::milliseconds ProcessCpuTime() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec));
}

// Turns the outcome into a text to compare. After "opened" the port is left open.
std::string OpenError(QtComm& comm) {
    try {
        comm.Open();
    } catch (const CommError& error) {
        return error.what();
    }
    return "opened";
}

class QtCommTest : public ::testing::Test {
protected:
    QtCommTest() {
        comm.SetPortName(pty.SlavePath());
        comm.SetOnDataReceived([this](std::span<const std::uint8_t> chunk) {
            // Copied, because a span only refers to bytes that it does not own.
            chunks.emplace_back(chunk.begin(), chunk.end());
            // Restarted at each chunk, so its elapsed time is the age of the latest delivery.
            // Subtracting that from the time since a write gives the delay of the delivery itself,
            // however late the wait noticed it.
            lastDelivery.start();
        });
        comm.SetOnPortLost([this] { ++lostCount; });
    }

    bool WaitForChunks(std::size_t count) {
        // May return with more chunks than asked for; a test that needs an exact number checks it
        // afterwards.
        return WaitUntil([&] { return chunks.size() >= count; }, kPatience);
    }

    // Declared before the port and so destroyed after it: the device outlives the port that has it
    // open.
    PtyPair pty;
    QtComm comm;
    std::vector<TMybuf> chunks;
    QElapsedTimer lastDelivery;
    int lostCount = 0;
};

// Bytes 100 ms apart make one chunk. A stall of the machine between the two writes would make
// a gap of 300 ms or more, after which two chunks are right: such a try is made again.
TEST_F(QtCommTest, BytesWithAShortGapArriveAsOneChunkAfterTheSilence) {
    comm.Open();
    const TMybuf first{0x01, 0x03, 0x02};
    const TMybuf second{0x00, 0x05, 0xB8, 0x44};
    bool tried = false;
    for (int attempt = 0; attempt < 5 && !tried; ++attempt) {
        chunks.clear();
        QElapsedTimer gap;
        pty.Write(first);
        gap.start();
        Pump(100ms);
        QElapsedTimer sinceLastByte;
        pty.Write(second);
        sinceLastByte.start();
        const qint64 gapMs = gap.elapsed();

        ASSERT_TRUE(WaitForChunks(1));
        // Measured at the delivery, not at this line: with 350 ms since the last byte and the
        // chunk 30 ms old, the silence was 320 ms.
        const auto silence = sinceLastByte.elapsed() - lastDelivery.elapsed();
        // The limit lies 50 ms below the silence of 300 ms, so a gap close to it is not judged
        // either way.
        if (gapMs >= 250) {
            // All seven bytes, three and four, must be in before the next try; a late chunk would
            // otherwise land among that try's chunks after they were cleared.
            ASSERT_TRUE(WaitUntil([&] { return Joined(chunks).size() == 7; }, kPatience));
            continue;
        }
        tried = true;
        // Nothing more comes: wait longer than the silence for a second chunk.
        EXPECT_FALSE(WaitUntil([&] { return chunks.size() > 1; }, 400ms));
        ASSERT_EQ(chunks.size(), 1u);
        EXPECT_EQ(chunks[0], (TMybuf{0x01, 0x03, 0x02, 0x00, 0x05, 0xB8, 0x44}));
        EXPECT_GE(silence, 300);
    }
    EXPECT_TRUE(tried) << "the machine never wrote two bytes within 250 ms";
}

// The first part is handed over once the silence has passed; what follows is a chunk of its
// own however long the machine takes. A loaded machine may hand a chunk over late, but not
// seconds late.
TEST_F(QtCommTest, APauseLongerThanTheSilenceSplitsTheChunk) {
    comm.Open();
    QElapsedTimer sinceWritten;
    pty.Write(TMybuf{0x01, 0x03});
    sinceWritten.start();
    ASSERT_TRUE(WaitForChunks(1));
    // The time from the write to the delivery, without the time the wait took to notice it.
    const qint64 handedOverAfter = sinceWritten.elapsed() - lastDelivery.elapsed();
    EXPECT_GE(handedOverAfter, 300);
    EXPECT_LT(handedOverAfter, 2000);
    pty.Write(TMybuf{0x02, 0x00});
    ASSERT_TRUE(WaitForChunks(2));
    EXPECT_EQ(chunks, (std::vector<TMybuf>{{0x01, 0x03}, {0x02, 0x00}}));
}

// For a master that frames replies by their length the bytes come as they arrive, long before
// the window's 300 ms of silence; the window's chunks stay as they are.
TEST_F(QtCommTest, AsReceivedTheBytesComeWithoutWaitingForTheSilence) {
    comm.SetDelivery(QtComm::Delivery::AsReceived);
    comm.Open();
    QElapsedTimer sinceWritten;
    pty.Write(TMybuf{0x01, 0x03});
    sinceWritten.start();
    ASSERT_TRUE(WaitForChunks(1));
    // Less than the silence itself, so the delivery cannot have waited for it.
    EXPECT_LT(sinceWritten.elapsed() - lastDelivery.elapsed(), 300);
    pty.Write(TMybuf{0x02, 0x00, 0x05});
    // Waits for the number of bytes, not of chunks: in this mode one write may arrive in several
    // pieces.
    ASSERT_TRUE(WaitUntil([&] { return Joined(chunks).size() == 5; }, kPatience));
    EXPECT_EQ(Joined(chunks), (TMybuf{0x01, 0x03, 0x02, 0x00, 0x05}));
    EXPECT_GE(chunks.size(), 2u) << "the second write came before any silence ended a chunk";
}

// 3000 bytes are more than one buffer holds: the first 2048 make a full chunk and the remaining
// 952 follow as a second. Nothing may be lost or doubled at the cut.
TEST_F(QtCommTest, AFullBufferIsHandedOverAtOnce) {
    comm.Open();
    const TMybuf data = Pattern(3000);
    pty.Write(data);
    ASSERT_TRUE(WaitForChunks(2));
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].size(), 2048u);
    EXPECT_EQ(chunks[1].size(), 952u);
    EXPECT_EQ(Joined(chunks), data);
}

TEST_F(QtCommTest, WritesReachTheDeviceInOrder) {
    comm.Open();
    const TMybuf first{0x01, 0x03, 0x00, 0xFF, 0x00, 0x01, 0xB4, 0x3A};
    const TMybuf second = Pattern(600);
    comm.Write(first);
    comm.Write(second);
    TMybuf received;
    // The condition does the reading itself: each poll takes what has arrived and adds it, until
    // all 608 bytes are there. The second write is made at once, while the first may still be
    // waiting to go out.
    const bool all = WaitUntil(
        [&] {
            const TMybuf more = pty.ReadAvailable();
            received.insert(received.end(), more.begin(), more.end());
            return received.size() >= first.size() + second.size();
        },
        kPatience);
    ASSERT_TRUE(all);
    EXPECT_EQ(received, Joined({first, second}));
}

// Covers a port not yet opened and one closed again. The first bytes must not be kept and sent
// when the port opens, so the check comes after both and after time for a late write.
TEST_F(QtCommTest, WritingToAClosedPortSendsNothing) {
    comm.Write(TMybuf{0x01, 0x02});
    comm.Open();
    comm.Close();
    comm.Write(TMybuf{0x03, 0x04});
    Pump(200ms);
    EXPECT_TRUE(pty.ReadAvailable().empty());
}

TEST_F(QtCommTest, LineIsRaw8N1WithoutFlowControlAtTheChosenRate) {
    comm.SetBaudRate(9600);
    comm.Open();
    termios line{};
    // The settings belong to the terminal and not to one descriptor, so the test's own descriptor
    // shows what the port has set.
    ASSERT_EQ(::tcgetattr(pty.SlaveFd(), &line), 0);
    EXPECT_EQ(::cfgetospeed(&line), static_cast<speed_t>(B9600));
    EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    // No parity, one stop bit and no hardware flow control: all three flags must be clear.
    EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(line.c_iflag & (IXON | IXOFF), 0u);

    // A new rate applies to an open port at once.
    comm.SetBaudRate(19200);
    ASSERT_EQ(::tcgetattr(pty.SlaveFd(), &line), 0);
    EXPECT_EQ(::cfgetospeed(&line), static_cast<speed_t>(B19200));
}

TEST_F(QtCommTest, OpeningAMissingDeviceFails) {
    comm.SetPortName("ttyVeltranoNoSuchDevice");
    EXPECT_EQ(OpenError(comm), "Error opening serial port");
    EXPECT_FALSE(comm.IsOpen());
}

TEST_F(QtCommTest, OpeningAnOpenPortFailsAndKeepsItOpen) {
    comm.Open();
    EXPECT_EQ(OpenError(comm), "This serial port already opened");
    EXPECT_TRUE(comm.IsOpen());
    // A byte still arriving shows that the refused second opening left the working connection
    // alone, not just its open flag.
    pty.Write(TMybuf{0x42});
    EXPECT_TRUE(WaitForChunks(1));
}

// The port holds its device exclusively, even against a second port in the same process. The
// refusal reads the same as for a missing device.
TEST_F(QtCommTest, ADeviceHeldByAnotherPortCannotBeOpened) {
    comm.Open();
    QtComm other;
    other.SetPortName(pty.SlavePath());
    EXPECT_EQ(OpenError(other), "Error opening serial port");
    EXPECT_FALSE(other.IsOpen());

    // Once released it opens.
    comm.Close();
    EXPECT_EQ(OpenError(other), "opened");
}

TEST_F(QtCommTest, AVanishedDeviceClosesThePortOnceWithoutSpinning) {
    comm.Open();
    // Hangs up the slave end, as pulling out an adapter would.
    pty.CloseMaster();
    ASSERT_TRUE(WaitUntil([&] { return lostCount > 0; }, kPatience));
    EXPECT_FALSE(comm.IsOpen());

    // A hung-up descriptor stays readable, so a port that went on watching it would be woken
    // without end and use up most of this second. The count is checked afterwards, to catch a
    // second report of the same loss.
    const auto cpuBefore = ProcessCpuTime();
    Pump(1000ms);
    EXPECT_LT(ProcessCpuTime() - cpuBefore, 300ms) << "the event loop keeps busy after the loss";
    EXPECT_EQ(lostCount, 1);
}

TEST_F(QtCommTest, AReplyReadJustBeforeTheDeviceVanishesIsDeliveredFirst) {
    std::vector<std::string> events;
    // Replaces the fixture's callbacks with ones that also note the order of events.
    comm.SetOnDataReceived([&](std::span<const std::uint8_t> chunk) {
        chunks.emplace_back(chunk.begin(), chunk.end());
        events.push_back("chunk");
    });
    comm.SetOnPortLost([&] {
        ++lostCount;
        events.push_back("lost");
    });
    comm.Open();
    pty.Write(TMybuf{0x01, 0x03, 0x02, 0x01, 0x02, 0x39, 0xC5});
    // Long enough for the bytes to be read, far too short for the 300 ms of silence. The chunk is
    // still being held when the device goes, so the loss itself has to hand it over, and before it
    // is reported.
    Pump(50ms);
    pty.CloseMaster();
    ASSERT_TRUE(WaitUntil([&] { return lostCount > 0; }, kPatience));
    EXPECT_EQ(chunks, (std::vector<TMybuf>{{0x01, 0x03, 0x02, 0x01, 0x02, 0x39, 0xC5}}));
    EXPECT_EQ(events, (std::vector<std::string>{"chunk", "lost"}));
    EXPECT_FALSE(comm.IsOpen());
}

TEST_F(QtCommTest, TheWindowDecodesTheLastReplyOfAnUnpluggedSensor) {
    RecordingDialogs dialogs;
    FixedPortList ports;
    // The tool works on the real port here, in place of a FakeComm.
    ServiceTool tool(comm, dialogs, ports);
    TForm1& form = tool.form;
    comm.Open();
    form.RunEvent([&] { form.Get<Button>("Button26").Click(); });
    TMybuf request;
    // The reply is written only after the whole request of 8 bytes has arrived, as a sensor would
    // answer.
    ASSERT_TRUE(WaitUntil(
        [&] {
            const TMybuf more = pty.ReadAvailable();
            request.insert(request.end(), more.begin(), more.end());
            return request.size() >= 8;
        },
        kPatience));

    // A complete reply with a matching checksum, 38 15, so the window decodes its two data bytes,
    // 01 02, into "0102".
    pty.Write(TMybuf{0x01, 0x03, 0x02, 0x01, 0x02, 0x38, 0x15});
    Pump(50ms);
    pty.CloseMaster();
    ASSERT_TRUE(WaitUntil([&] { return !comm.IsOpen(); }, kPatience));
    EXPECT_EQ(form.Memo_MSG.Lines().back(), "串口接收：01 03 02 01 02 38 15 ");
    EXPECT_EQ(form.Get<Label>("Label58").Caption(), "0102");
    EXPECT_EQ(form.State().ReceiveCount, 1);
    EXPECT_EQ(form.StatusBar1.Panel(0), "串口已断开（COM1）") << "then the loss is said";
}

TEST_F(QtCommTest, ClosingByHandIsNoLoss) {
    comm.Open();
    comm.Close();
    pty.CloseMaster();
    // Leaves time for a loss that is reported late.
    Pump(300ms);
    EXPECT_EQ(lostCount, 0);
}

TEST_F(QtCommTest, AVirtualPortIsListedAndOpenedByItsName) {
    RuntimeDirOverride runtime;
    ASSERT_TRUE(QDir().mkpath(runtime.PortsDir()));
    ASSERT_TRUE(QFile::link(QString::fromStdString(pty.SlavePath()),
                            runtime.PortsDir() + QStringLiteral("/ttyV0")));

    const auto listed = SystemPortList().ListPorts();
    ASSERT_TRUE(listed.has_value());
    // Exactly once: the list must not name the same port twice.
    EXPECT_EQ(std::count(listed->begin(), listed->end(), "ttyV0"), 1);

    // The bare name from the list is enough; the port finds the link in the ports directory and
    // opens the device behind it.
    comm.SetPortName("ttyV0");
    comm.Open();
    pty.Write(TMybuf{0x00, 0x03, 0x02, 0x00, 0x03});
    ASSERT_TRUE(WaitForChunks(1));
    EXPECT_EQ(chunks[0], (TMybuf{0x00, 0x03, 0x02, 0x00, 0x03}));

    // The link and the device it points to are one port.
    QtComm other;
    other.SetPortName(pty.SlavePath());
    EXPECT_EQ(OpenError(other), "Error opening serial port");
}

} // namespace
} // namespace veltrano::testing

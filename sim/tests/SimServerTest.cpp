// The simulator on a real pseudo-terminal, driven from its slave side like the tool does.

#include "sim/SimServer.h"
#include "sim/ParkedCar.h"
#include "sim/tests/FrameBuilder.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <array>
#include <thread>
#include <vector>

namespace sensorsim {
namespace {

using namespace std::chrono_literals;
using test::Sealed;
using veltrano::TMybuf;
using Clock = std::chrono::steady_clock;

// The tool's end of the line.
class Client {
public:
    // O_NOCTTY keeps the pty from becoming the controlling terminal of the test process. A failed
    // open is not reported here; IsOpen lets a test check for it.
    explicit Client(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_NOCTTY)) {}

    bool IsOpen() const { return fd_.IsValid(); }

    // A pty moves bytes at full speed whatever rate is set. The rate still matters, because the
    // simulator stays silent when it differs from the sensor's own.
    void SetRate(speed_t speed) {
        termios settings{};
        tcgetattr(fd_.Get(), &settings);
        // Without raw mode the terminal would treat some frame bytes as control characters,
        // translate line ends and hold input back until a line is complete.
        cfmakeraw(&settings);
        cfsetispeed(&settings, speed);
        cfsetospeed(&settings, speed);
        tcsetattr(fd_.Get(), TCSANOW, &settings);
    }

    void Send(const TMybuf& frame) {
        // A short write fails as well as an error. The assertion leaves just this function, so the
        // test itself goes on.
        ASSERT_EQ(write(fd_.Get(), frame.data(), frame.size()), static_cast<ssize_t>(frame.size()));
    }

    // One chunk: bytes until the line has been quiet for `quiet`, or nothing within `wait`.
    TMybuf Receive(std::chrono::milliseconds wait = 1000ms,
                   std::chrono::milliseconds quiet = 100ms) {
        TMybuf chunk;
        // The first poll may take the whole of `wait`; once bytes have come, the limit drops to
        // `quiet`. Pieces with shorter gaps are joined into one chunk, and a longer gap ends it
        // and leaves the rest for the next call.
        for (auto limit = wait;;) {
            pollfd fd{fd_.Get(), POLLIN, 0};
            // A timeout and a poll error end the chunk alike, with whatever has been gathered so
            // far.
            if (poll(&fd, 1, static_cast<int>(limit.count())) <= 0)
                return chunk;
            std::uint8_t buffer[512];
            const ssize_t count = read(fd_.Get(), buffer, sizeof buffer);
            if (count <= 0)
                return chunk;
            chunk.insert(chunk.end(), buffer, buffer + count);
            limit = quiet;
        }
    }

private:
    UniqueFd fd_;
};

// The server runs on its own thread and shares the fixture's registers, car and line with the
// test. A test starts it by calling Start, so that it can first choose faults and timing or
// prepare the registers.
class SimServerTest : public ::testing::Test {
protected:
    void Start(FaultSettings fault = {}, std::chrono::milliseconds turnaround = 5ms,
               bool paced = false) {
        faults_ = std::make_unique<FaultInjector>(fault, 1);
        server_ = std::make_unique<SimServer>(line_, registers_, car_, *faults_,
                                              ServerSettings{turnaround, nullptr, paced});
        // An empty mask blocks no signal during the wait. The tests end Run through Stop(), not
        // through a signal.
        sigset_t mask;
        sigemptyset(&mask);
        // The mask is captured by value because it is local to Start, which returns while the
        // thread still runs.
        thread_ = std::thread([this, mask] { server_->Run(stop_, mask); });
    }

    ~SimServerTest() override {
        // Stop comes before join, since stop_ is never set here and join would otherwise wait
        // forever on an idle server. Joining in the destructor's body also ends the thread before
        // the members it uses are destroyed. A test that never called Start has neither server nor
        // thread.
        if (server_)
            server_->Stop();
        if (thread_.joinable())
            thread_.join();
    }

    PseudoTerminal line_ = PseudoTerminal::Open();
    SensorRegisters registers_{{1, 3}, 0x0102};
    ParkedCar car_;
    std::unique_ptr<FaultInjector> faults_;
    std::unique_ptr<SimServer> server_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

// Asks for one register, 0xFF; the reply carries two data bytes, 0x01 and 0x02, the version given
// to registers_.
const TMybuf kVersionRead = Sealed({0x01, 0x03, 0x00, 0xFF, 0x00, 0x01});
const TMybuf kVersionReply = Sealed({0x01, 0x03, 0x02, 0x01, 0x02});

TEST_F(SimServerTest, AnswersOnlyAtItsLineRate) {
    Start();
    Client tool(line_.SlavePath());
    ASSERT_TRUE(tool.IsOpen());
    tool.SetRate(B9600);
    tool.Send(kVersionRead);
    EXPECT_EQ(tool.Receive(), kVersionReply);

    tool.SetRate(B19200);
    tool.Send(kVersionRead);
    // 400 ms is many times the 5 ms turnaround, so silence here means no answer rather than a late
    // one.
    EXPECT_TRUE(tool.Receive(400ms).empty());
}

TEST_F(SimServerTest, BaudChangeMovesTheSensorAfterItsAcknowledgement) {
    Start();
    Client tool(line_.SlavePath());
    tool.SetRate(B9600);
    // Writes code 4, 19200 bit/s, to register 0x11. A successful single-register write is answered
    // with an echo of the request, and that echo still arrives at 9600 because the change is
    // applied once the reply has been written.
    const TMybuf setBaud = Sealed({0x01, 0x06, 0x00, 0x11, 0x00, 0x04});
    tool.Send(setBaud);
    EXPECT_EQ(tool.Receive(), setBaud);

    tool.Send(kVersionRead);
    EXPECT_TRUE(tool.Receive(400ms).empty());
    tool.SetRate(B19200);
    // Address 0 is answered because this sensor is alone on its line, and the reply keeps the
    // zero.
    tool.Send(Sealed({0x00, 0x03, 0x00, 0x11, 0x00, 0x01}));
    EXPECT_EQ(tool.Receive(), Sealed({0x00, 0x03, 0x02, 0x00, 0x04}));
}

TEST_F(SimServerTest, SurvivesTheToolClosingAndReopeningThePort) {
    Start();
    {
        // The inner block closes the first client before the second opens, so for a moment nobody
        // holds the slave side. The server has to live through that and answer again.
        Client first(line_.SlavePath());
        first.SetRate(B9600);
        first.Send(kVersionRead);
        EXPECT_EQ(first.Receive(), kVersionReply);
    }
    Client second(line_.SlavePath());
    second.SetRate(B9600);
    second.Send(kVersionRead);
    EXPECT_EQ(second.Receive(), kVersionReply);
}

TEST_F(SimServerTest, SplitFaultCutsTheReplyWithAPause) {
    Start({FaultKind::Split, 0ms, 1}); // the default pause
    Client tool(line_.SlavePath());
    tool.SetRate(B9600);
    tool.Send(Sealed({0x01, 0x03, 0x00, 0x03, 0x00, 0x1C}));
    // The quiet time must be shorter than the pause, or both halves would be joined into one chunk
    // of 61 bytes.
    const TMybuf first = tool.Receive(5000ms, 300ms);
    const auto firstAt = Clock::now();
    const TMybuf second = tool.Receive(5000ms, 300ms);
    EXPECT_EQ(first.size(), 30u);
    EXPECT_EQ(second.size(), 31u);
    // The pause less the 300 ms quiet wait that ended the first half; a stall only adds to it.
    EXPECT_GE(Clock::now() - firstAt, kDefaultSplitPause - 300ms);
}

// Paced, the sensor keeps the line's time, which a pty does not: the request's bytes cross it
// first, then the reply goes out a character time (10 bits) a byte.
TEST_F(SimServerTest, APacedReplyTakesTheLinesTime) {
    // Has to come before Start, as the server thread uses the registers from then on.
    registers_.ApplyLine({1, 0}); // 1200 bit/s: 8.3 ms a byte
    // With no turnaround, the time measured is that of the line alone.
    Start({}, 0ms, true);
    Client tool(line_.SlavePath());
    tool.SetRate(B1200);
    const auto sent = Clock::now();
    tool.Send(Sealed({0x01, 0x03, 0x00, 0x03, 0x00, 0x1C}));
    const TMybuf reply = tool.Receive(5000ms, 200ms);
    // Receive returns 200 ms after the last byte, so that wait is taken off again. It is also far
    // longer than the 8.3 ms between bytes, which keeps the reply in one chunk.
    const auto firstToLast = Clock::now() - sent - 200ms;
    ASSERT_EQ(reply.size(), 61u);
    // 8 + 61 bytes at 1200 bit/s; a busy machine only adds to it.
    EXPECT_GE(firstToLast, 575ms);
}

// A half-duplex sensor does not listen while it answers: a master that sends faster than the
// turnaround gets a reply now and then, never a growing backlog.
TEST_F(SimServerTest, IgnoresRequestsWhileItIsAnswering) {
    Start({}, 50ms);
    Client tool(line_.SlavePath());
    tool.SetRate(B9600);
    int sent = 0;
    for (const auto end = Clock::now() + 1s; Clock::now() < end; ++sent) {
        tool.Send(kVersionRead);
        std::this_thread::sleep_for(2ms);
    }
    // Nothing was read during the loop, so this collects the replies that piled up. The quiet time
    // exceeds the 50 ms turnaround, so a last reply still due is included.
    const TMybuf replies = tool.Receive(200ms, 200ms);
    // A remainder would mean that a reply was cut or mixed with another.
    ASSERT_EQ(replies.size() % kVersionReply.size(), 0u);
    const auto count = replies.size() / kVersionReply.size();
    EXPECT_GE(count, 5u);
    // One second holds 20 turnarounds of 50 ms, and one more reply may fall due at the edge.
    // Answering all the requests, sent about 2 ms apart, would go far beyond this.
    EXPECT_LE(count, 21u) << "one reply a turnaround at most, of " << sent << " requests";
    EXPECT_TRUE(tool.Receive(300ms).empty()) << "silent once the master has stopped";
}

// Three sensors, at 01, 02 and 03, on one line.
class SimServerLineTest : public ::testing::Test {
protected:
    // The server is already running when a test body begins, so a test just opens a Client.
    SimServerLineTest() {
        std::vector<BusSensor> sensors;
        for (std::size_t i = 0; i < registers_.size(); ++i)
            sensors.push_back({registers_[i], cars_[i]});
        server_ = std::make_unique<SimServer>(line_, std::move(sensors), faults_,
                                              ServerSettings{5ms, nullptr, false});
        sigset_t mask;
        sigemptyset(&mask);
        // Started last, once the server it runs has been built.
        thread_ = std::thread([this, mask] { server_->Run(stop_, mask); });
    }

    ~SimServerLineTest() override {
        // No null check is needed, because the constructor has always built the server and started
        // the thread.
        server_->Stop();
        thread_.join();
    }

    // Members are destroyed in reverse order, so the line, registers, cars and faults outlive the
    // server that uses them.
    PseudoTerminal line_ = PseudoTerminal::Open();
    std::array<SensorRegisters, 3> registers_{SensorRegisters({1, 3}, 0x0102),
                                              SensorRegisters({2, 3}, 0x0102),
                                              SensorRegisters({3, 3}, 0x0102)};
    std::array<ParkedCar, 3> cars_;
    FaultInjector faults_{{}, 1};
    std::unique_ptr<SimServer> server_;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

TEST_F(SimServerLineTest, OnlyTheSensorAddressedAnswers) {
    Client tool(line_.SlavePath());
    tool.SetRate(B9600);
    for (const std::uint8_t address : {1, 2, 3}) {
        tool.Send(Sealed({address, 0x03, 0x00, 0x03, 0x00, 0x1C}));
        const TMybuf reply = tool.Receive();
        ASSERT_EQ(reply.size(), 61u) << "address " << int(address);
        EXPECT_EQ(reply[0], address);
        // The block starts at register 3, so register 0x10 is word 13, in bytes 29 and 30 after
        // the three header bytes.
        EXPECT_EQ(reply[3 + 2 * 13] << 8 | reply[4 + 2 * 13], address) << "register 0x10";
    }
    tool.Send(Sealed({0x04, 0x03, 0x00, 0x03, 0x00, 0x1C}));
    EXPECT_TRUE(tool.Receive(400ms).empty()) << "address 04 is not on the line";
    tool.Send(Sealed({0x00, 0x03, 0x00, 0x10, 0x00, 0x01}));
    EXPECT_TRUE(tool.Receive(400ms).empty()) << "address 0 would collide";
}

TEST_F(SimServerLineTest, AWriteStaysWithItsSensor) {
    Client tool(line_.SlavePath());
    tool.SetRate(B9600);
    const TMybuf setThreshold = Sealed({0x02, 0x06, 0x00, 0x0A, 0x00, 0x1E});
    tool.Send(setThreshold);
    EXPECT_EQ(tool.Receive(), setThreshold);
    tool.Send(Sealed({0x02, 0x03, 0x00, 0x0A, 0x00, 0x01}));
    EXPECT_EQ(tool.Receive(), Sealed({0x02, 0x03, 0x02, 0x00, 0x1E}));
    tool.Send(Sealed({0x01, 0x03, 0x00, 0x0A, 0x00, 0x01}));
    // The neighbours still hold 0x0F = 15, while the sensor written to now reads 0x1E = 30.
    EXPECT_EQ(tool.Receive(), Sealed({0x01, 0x03, 0x02, 0x00, 0x0F}));
    tool.Send(Sealed({0x03, 0x03, 0x00, 0x0A, 0x00, 0x01}));
    EXPECT_EQ(tool.Receive(), Sealed({0x03, 0x03, 0x02, 0x00, 0x0F}));
}

// The line has one rate: after a rate write to one sensor, all of them answer at the new one.
TEST_F(SimServerLineTest, ARateWriteMovesEverySensor) {
    Client tool(line_.SlavePath());
    tool.SetRate(B9600);
    const TMybuf setBaud = Sealed({0x01, 0x06, 0x00, 0x11, 0x00, 0x04});
    tool.Send(setBaud);
    EXPECT_EQ(tool.Receive(), setBaud);
    // The acknowledgement came at the old rate; from here the client has to follow the line to
    // 19200. The sensors at 02 and 03 were never written to, yet must answer at the new rate with
    // code 4.
    tool.SetRate(B19200);
    for (const std::uint8_t address : {1, 2, 3}) {
        tool.Send(Sealed({address, 0x03, 0x00, 0x11, 0x00, 0x01}));
        EXPECT_EQ(tool.Receive(), Sealed({address, 0x03, 0x02, 0x00, 0x04}))
            << "address " << int(address);
    }
}

} // namespace
} // namespace sensorsim

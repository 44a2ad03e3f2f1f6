// Minutes of use against a sensor on a bad day: 1 Hz polling and a user pressing every request
// button, while the sensor cuts, spoils, drops, refuses, garbles and delays its replies in turn.
// The tool is judged from outside, by what the sensor really sent (its own trace of every frame)
// and what the window shows: every byte sent is logged once and in order, every reply that
// reached the window whole and intact while its request was on the line is counted, a refusal
// never is, nor anything that came when nothing was asked, the window changes a value only with
// the success text of a read, and memory grows only with the log.
#include "SensorFixture.h"

#include "link/Codec.h"
#include "support/BitwiseCrc.h"

#include <QElapsedTimer>
#include <QFile>

#include <malloc.h>

#include <cstdlib>
#include <map>
#include <random>
#include <set>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator keeps its own count; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace veltrano::testing {
namespace {

std::chrono::seconds SoakDuration() {
    const QByteArray seconds = qgetenv("VELTRANO_SOAK_SECONDS");
    return std::chrono::seconds(seconds.isEmpty() ? 120 : seconds.toInt());
}

// Bytes the program has allocated and not freed (what the sanitizer holds back excluded).
std::size_t AllocatedBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

std::size_t ResidentKilobytes(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toULongLong();
    return 0;
}

std::string FormatHex(const TMybuf& bytes) {
    std::string text;
    for (std::uint8_t byte : bytes)
        text += HexByte(byte) + " ";
    return text;
}

TMybuf Joined(const std::vector<TMybuf>& parts) {
    TMybuf all;
    for (const TMybuf& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class SoakTest : public SensorFixture {
protected:
    // The sensor's address, and the function codes it answers with when it does what it is
    // asked: a whole and intact frame of these is a good reply.
    static constexpr std::uint8_t kSensorAddress = 0x01;

    static bool IsGoodReply(const TMybuf& frame) {
        return frame.size() >= 5 && frame[0] == kSensorAddress &&
               (frame[1] == 0x03 || frame[1] == 0x06 || frame[1] == 0x10) && EndsInItsCrc(frame);
    }
    static bool IsRefusal(const TMybuf& frame) {
        return frame.size() == 5 && frame[0] == kSensorAddress && (frame[1] & 0x80) != 0 &&
               EndsInItsCrc(frame);
    }

    // What became of one received line of the log: a chunk the port delivered, or input taken
    // and dropped before a request went out.
    struct ChunkRecord {
        bool dispatched = false;
        bool awaited = false; // a request of this function was on the line when it came
        int counted = 0;
    };

    // Chunks go through the test on their way to the window, so that what each did to the
    // window can be seen.
    void InterceptChunks() {
        form.Memo_MSG.LineAppended.Connect([this] {
            const FrameLog& log = form.Memo_MSG.Log();
            if (log.Direction(log.Size() - 1) != Traffic::Received)
                return;
            chunks_.push_back({.dispatched = dispatching_});
            if (dispatching_)
                dispatched_ = chunks_.size() - 1;
            dispatching_ = false;
        });
        comm_.SetOnDataReceived([this](std::span<const std::uint8_t> chunk) {
            const TMybuf bytes(chunk.begin(), chunk.end());
            const auto linesBefore = ReceivedLines();
            const auto countBefore = form.State().ReceiveCount;
            const ReplyWatch& watch = form.Watch();
            const bool awaited = watch.AwaitsCountedReply() && bytes.size() > 1 &&
                                 bytes[1] == static_cast<std::uint8_t>(watch.Request().function);
            changedInDispatch_.clear();
            inDispatch_ = true;
            dispatching_ = true;
            form.RunEvent([&] { form.Comm1ReceiveData(bytes); });
            inDispatch_ = false;
            const int counted = form.State().ReceiveCount - countBefore;
            ASSERT_GT(ReceivedLines(), linesBefore) << "every chunk logged";
            ChunkRecord& record = chunks_.at(dispatched_);
            record.awaited = awaited;
            record.counted = counted;

            EXPECT_EQ(ReceivedFrames().at(dispatched_), bytes) << "logged once, as it came";
            EXPECT_TRUE(counted == 0 || counted == 1) << "a chunk counted " << counted << " times";
            EXPECT_TRUE(awaited || counted == 0)
                << "counted with nothing asked: " << FormatHex(bytes);
            for (const Control* control : changedInDispatch_) {
                const auto& allowed = decodedBy_.at(control);
                EXPECT_TRUE(allowed.contains(form.StatusBar1.Panel(0)))
                    << control->Name() << " changed by a reply that ended with '"
                    << form.StatusBar1.Panel(0) << "': " << FormatHex(bytes);
            }
        });
    }

    // The received lines of the log, in order.
    std::vector<TMybuf> ReceivedFrames() const {
        const FrameLog& log = form.Memo_MSG.Log();
        std::vector<TMybuf> frames;
        for (std::size_t line = 0; line < log.Size(); ++line)
            if (log.Direction(line) == Traffic::Received)
                frames.push_back(log.Bytes(line));
        return frames;
    }

    // Judges each chunk, as logged, by the writes of the sensor it came from: a chunk that is
    // exactly one good reply to the request on the line must have been counted, one that is
    // exactly a refusal must not.
    void JudgeChunksBy(const std::vector<TMybuf>& writes) {
        const std::vector<TMybuf> received = ReceivedFrames();
        ASSERT_EQ(received.size(), chunks_.size());
        std::size_t write = 0;
        std::size_t writeStart = 0; // of writes[write], in the byte stream
        std::size_t position = 0;   // of the current chunk, in the byte stream
        for (std::size_t index = 0; index < received.size(); ++index) {
            const TMybuf& chunk = received[index];
            const int counted = chunks_[index].counted;
            while (write < writes.size() && writeStart + writes[write].size() <= position) {
                writeStart += writes[write].size();
                ++write;
            }
            const bool wholeWrite = write < writes.size() && writeStart == position &&
                                    writes[write].size() == chunk.size();
            if (wholeWrite && IsGoodReply(chunk)) {
                ++goodReplies_;
                if (chunks_[index].awaited) {
                    ++awaitedGoodReplies_;
                    EXPECT_EQ(counted, 1) << "a good reply not counted: " << FormatHex(chunk);
                }
            }
            if (wholeWrite && IsRefusal(chunk)) {
                ++refusals_;
                EXPECT_EQ(counted, 0) << "a refusal counted: " << FormatHex(chunk);
            }
            position += chunk.size();
        }
    }

    // The controls that only decoders write, and the success texts they may be written with.
    void WatchDecodedControls() {
        const std::set<std::string> status = {"读取当前状态成功"};
        for (Control* control : std::initializer_list<Control*>{
                 &tool.liveStatus.Label2, &tool.liveStatus.Label34, &tool.liveStatus.Label6,
                 &tool.liveStatus.Label57, &tool.liveStatus.Label55, &tool.liveStatus.Label27,
                 &tool.liveStatus.Label37, &tool.liveStatus.Label39, &tool.liveStatus.Label41,
                 &tool.liveStatus.Label43, &tool.liveStatus.Label45, &tool.liveStatus.Label47,
                 &tool.liveStatus.Label61, &tool.liveStatus.Label62, &tool.liveStatus.Shape2,
                 &tool.liveStatus.CheckBox6, &tool.liveStatus.CheckBox7, &tool.liveStatus.CheckBox8,
                 &tool.liveStatus.CheckBox9})
            Watch(*control, status, /*userMayChange=*/false);
        Watch(tool.version.Label58, {"28_读取版本号成功"}, false);
        Watch(tool.floorReadBack.AdvStringGrid2,
              {"23_读取设备总层数成功", "24_读取显示层序列成功", "25_读取楼层高度成功"}, false);
        Watch(tool.workingParameters.Edit11, {"30_读取卡层异常判定值成功"}, true);
        Watch(tool.workingParameters.Edit18, {"30_读取卡层异常判定值成功"}, true);
        Watch(tool.workingParameters.cbb_moshi, {"读取检测模式成功"}, true);
        Watch(tool.workingParameters.ComboBox3, {"读取楼层显示模式成功", "读取当前状态成功"}, true);
        Watch(tool.floorTable.Edit65, {"读取总层数成功"}, true);
        Watch(tool.floorReadBack.Edit17, {"23_读取设备总层数成功"}, true);
        for (CheckBox* box : {&tool.workingParameters.CheckBox3, &tool.workingParameters.CheckBox4,
                              &tool.workingParameters.CheckBox5})
            Watch(*box, {"读取开关门、卡层、极限使能成功"}, true);
    }

    void Watch(Control& control, std::set<std::string> successTexts, bool userMayChange) {
        decodedBy_[&control] = std::move(successTexts);
        control.Changed.Connect([this, &control, userMayChange, stale = control.Stale()]() mutable {
            // Greyed when the sensor stopped answering: the value itself did not change.
            const bool staleChanged = control.Stale() != stale;
            stale = control.Stale();
            if (staleChanged && !inDispatch_)
                return;
            if (inDispatch_)
                changedInDispatch_.insert(&control);
            else
                EXPECT_TRUE(userMayChange) << control.Name() << " changed outside a reply";
        });
    }

    // One press of a request button, with valid inputs, the way a service engineer works.
    void UserRequest(std::mt19937& random) {
        std::uniform_int_distribution<int> pick(0, 17);
        switch (pick(random)) {
        case 0:
            Click(tool.version.Button26);
            break;
        case 1:
            Click(tool.version.Button13);
            break;
        case 2:
            tool.workingParameters.cbb_moshi.SetItemIndex(static_cast<int>(random() % 2));
            Click(tool.workingParameters.Button2);
            break;
        case 3:
            Click(tool.workingParameters.Button16);
            break;
        case 4:
            tool.workingParameters.ComboBox3.SetItemIndex(1);
            Click(tool.workingParameters.Button11);
            break;
        case 5:
            Click(tool.workingParameters.Button17);
            break;
        case 6:
            tool.workingParameters.Edit11.SetText(
                std::to_string(static_cast<int>(random() % 200) - 100));
            tool.workingParameters.Edit18.SetText(std::to_string(random() % 50));
            Click(tool.workingParameters.Button10);
            break;
        case 7:
            Click(tool.workingParameters.Button15);
            break;
        case 8:
            tool.workingParameters.CheckBox3.SetChecked(random() % 2 == 0);
            Click(tool.workingParameters.Button24);
            break;
        case 9:
            Click(tool.workingParameters.Button25);
            break;
        case 10:
            tool.floorTable.Edit65.SetText("7");
            Click(tool.totalFloors.Button9);
            break;
        case 11:
            Click(tool.totalFloors.Button14);
            break;
        case 12:
            tool.floorTable.Edit65.SetText("7");
            Click(tool.floorDownload.Button22);
            break;
        case 13:
            Click(tool.floorReadBack.Button19);
            break;
        case 14:
            tool.floorReadBack.Edit17.SetText("7");
            Click(tool.floorReadBack.Button20);
            break;
        case 15:
            tool.floorReadBack.Edit17.SetText("7");
            Click(tool.floorReadBack.Button23);
            break;
        case 16:
            Click(tool.busAddress.Button4);
            break;
        default:
            Click(tool.liveStatus.Button7);
            break;
        }
    }

    // What the log holds: each frame and the eight bytes that place it.
    std::size_t LogBytes() const {
        const FrameLog& log = form.Memo_MSG.Log();
        std::size_t bytes = 0;
        for (std::size_t line = 0; line < log.Size(); ++line)
            bytes += log.FrameSize(line) + 8;
        return bytes;
    }

    bool inDispatch_ = false;
    bool dispatching_ = false;   // the next received line is the chunk being dispatched
    std::size_t dispatched_ = 0; // its index in chunks_
    std::set<const Control*> changedInDispatch_;
    std::map<const Control*, std::set<std::string>> decodedBy_;
    std::vector<ChunkRecord> chunks_; // every received line, in order
    int goodReplies_ = 0;
    int awaitedGoodReplies_ = 0;
    int refusals_ = 0;
};

TEST_F(SoakTest, ASensorOnABadDayNeverMisleadsTheWindow) {
    const QString trace = runtime_.Path() + QStringLiteral("/sensor-trace.txt");
    StartSensor({QStringLiteral("--fault"), QStringLiteral("mixed"),
                 QStringLiteral("--fault-every"), QStringLiteral("3"), QStringLiteral("--seed"),
                 QStringLiteral("7")},
                /*living=*/true, trace);
    OpenSensorPort();
    // Room for every chunk from the start, so that the test's own record does not count as
    // memory the tool took.
    chunks_.reserve(static_cast<std::size_t>(SoakDuration().count()) * 10);
    InterceptChunks();

    // A table of seven floors, so that the download has something to send.
    tool.floorTable.Edit63.SetText("-2");
    tool.floorTable.Edit64.SetText("5");
    Click(tool.floorTable.Button21);
    WatchDecodedControls();

    std::mt19937 random(2026);
    const auto duration = SoakDuration();
    const auto warmUp = std::min<std::chrono::seconds>(20s, duration / 4);
    std::size_t allocatedAfterWarmUp = 0;
    std::size_t logAfterWarmUp = 0;
    std::size_t sensorAfterWarmUp = 0;

    Click(tool.liveStatus.Button1);
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < std::chrono::milliseconds(duration).count()) {
        Pump(std::chrono::milliseconds(400 + random() % 1200));
        // The address query empties the address when it goes out (which may be a while after
        // its click, behind other requests) until it is answered; a user who finds the field
        // empty types the address back before pressing the next button.
        if (form.Edit3.Text().empty())
            form.Edit3.SetText("01");
        UserRequest(random);
        Click(tool.liveStatus.Button1); // polling on again after the request stopped it
        if (allocatedAfterWarmUp == 0 &&
            elapsed.elapsed() >= std::chrono::milliseconds(warmUp).count()) {
            allocatedAfterWarmUp = AllocatedBytes();
            logAfterWarmUp = LogBytes();
            sensorAfterWarmUp = ResidentKilobytes(sensor_->ProcessId());
        }
    }
    Click(tool.liveStatus.Button3);
    // The last replies, a slow or a cut one among them, until the log holds all the sensor sent.
    std::vector<TMybuf> sent;
    const bool allLogged = WaitUntil(
        [&] {
            sent = SensorTraced(trace, QStringLiteral("tx"));
            return Joined(ReceivedFrames()) == Joined(sent);
        },
        30s);
    ASSERT_TRUE(allLogged) << "logged " << Joined(ReceivedFrames()).size()
                           << " bytes, the sensor sent " << Joined(sent).size();
    JudgeChunksBy(sent);

    const int counted = form.State().ReceiveCount;
    EXPECT_EQ(form.Edit76.Text(), std::to_string(counted));
    EXPECT_GE(static_cast<long>(chunks_.size()), duration.count() / 2)
        << "a reply every two seconds at least";
    EXPECT_GT(goodReplies_, static_cast<int>(chunks_.size()) / 3)
        << "most replies were still good ones";
    EXPECT_GT(awaitedGoodReplies_, goodReplies_ / 2) << "and came while they were awaited";
    if (duration >= 60s) {
        EXPECT_GT(refusals_, 0) << "the sensor refused some requests";
    }
    EXPECT_GE(counted, awaitedGoodReplies_);
    EXPECT_TRUE(dialogs_.errors.empty());
    for (const ShownMessage& message : dialogs_.messages)
        ADD_FAILURE() << "a box opened: " << message.text;
    EXPECT_TRUE(comm_.IsOpen());

    const std::size_t logGrowth = LogBytes() - logAfterWarmUp;
    const std::size_t allocatedGrowth = AllocatedBytes() - allocatedAfterWarmUp;
    EXPECT_LE(allocatedGrowth, 2 * logGrowth + 128 * 1024)
        << "memory grew by " << allocatedGrowth << " bytes while the log grew by " << logGrowth;
    const std::size_t sensorGrowth = ResidentKilobytes(sensor_->ProcessId()) - sensorAfterWarmUp;
    EXPECT_LE(sensorGrowth, 4096u) << "the sensor's memory grew by " << sensorGrowth << " KiB";
    std::printf("soak: %zu chunks, %d counted, %d good replies (%d awaited), %d refusals, %zu log "
                "lines, %zu bytes allocated after warm-up, log %zu bytes, sensor %+zd KiB\n",
                chunks_.size(), counted, goodReplies_, awaitedGoodReplies_, refusals_,
                form.Memo_MSG.LineCount(), allocatedGrowth, logGrowth,
                static_cast<std::ptrdiff_t>(sensorGrowth));
}

} // namespace
} // namespace veltrano::testing

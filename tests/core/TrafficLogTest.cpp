/*
 * Pins down the text, the times and the storage of the serial traffic log, from one formatted line
 * up to the file the user saves. The first tests call the formatters and FrameLog directly with
 * chosen bytes and times. The later ones go through the form: its MSG_ methods append frames to
 * Memo_MSG, whose clock can be a lambda reading a local variable, so a test moves time by adding
 * to now. Expected times are local, so a FixedTimeZone has to be in scope wherever a time is
 * turned into text.
 */
#include "shell/TrafficLog.h"
#include "shell/LogFile.h"
#include "support/FixedTimeZone.h"
#include "support/WindowFixture.h"

namespace veltrano::testing {
namespace {

// 2026-12-16 12:31:07.123 UTC: 20:31:07.123 in China, 07:31:07.123 in New York.
constexpr std::int64_t kDecemberMoment = 1'797'424'267'123;
// 2027-01-01 00:00:00 in China.
constexpr std::int64_t kNewYearInChina = 1'798'732'800'000;

// The blank follows the last byte too, and an empty frame leaves the bare prefix.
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
    // A byte takes three characters, two digits and a blank, so the 256 values add 768 to the
    // prefix.
    EXPECT_EQ(line.size(), kReceivedPrefix.size() + 3 * every.size());
    EXPECT_EQ(FormatLogLine(kSentPrefix, Bytes("0D 0A")), "串口发送：0D 0A ");
}

// Zone strings use the POSIX sign, hours west of UTC: CST-8 is eight hours ahead, EST5 five
// behind. 07.123 plus 876 ms is still second 07, and 877 carries into 08.000.
TEST(TrafficLogTime, LocalDateAndTimeToTheMillisecond) {
    const struct {
        const char* zone;
        std::int64_t time;
        const char* text;
    } cases[] = {
        {"CST-8", kDecemberMoment, "2026-12-16 20:31:07.123"},
        {"CST-8", kDecemberMoment + 876, "2026-12-16 20:31:07.999"},
        {"CST-8", kDecemberMoment + 877, "2026-12-16 20:31:08.000"},
        {"CST-8", kNewYearInChina - 1, "2026-12-31 23:59:59.999"},
        {"CST-8", kNewYearInChina, "2027-01-01 00:00:00.000"},
        {"EST5", kDecemberMoment, "2026-12-16 07:31:07.123"},
        {"EST5", kNewYearInChina, "2026-12-31 11:00:00.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.text);
        const FixedTimeZone zone(c.zone);
        EXPECT_EQ(FormatLogTime(c.time), c.text);
    }

    // Many lines in a row, through the one-lookup-a-second formatter.
    const FixedTimeZone zone("CST-8");
    // One formatter serves the whole run, so what it keeps from a call is there at the next. The
    // offsets stay in a second (0, 5), cross into the next, step back a millisecond (60'000, then
    // 59'999) and leap a day.
    LogTimeFormatter format;
    for (const std::int64_t offset : {0, 5, 999, 1000, 1001, 60'000, 59'999, 86'400'000}) {
        SCOPED_TRACE(offset);
        EXPECT_EQ(format(kDecemberMoment + offset), FormatLogTime(kDecemberMoment + offset));
    }
    EXPECT_EQ(format(kNewYearInChina), "2027-01-01 00:00:00.000");
}

// A week of polling goes into blocks of lines; times far apart and a clock set back start
// blocks of their own. Every line keeps its direction, its bytes and its time.
TEST(FrameLogStore, KeepsEveryLineAcrossBlocksAndClockJumps) {
    FrameLog log;
    std::vector<std::int64_t> times;
    std::int64_t now = kDecemberMoment;
    const std::int64_t jumps[] = {1'000, 30LL * 24 * 3600 * 1000, -40LL * 24 * 3600 * 1000};
    constexpr std::size_t kLines = 10'000;
    for (std::size_t line = 0; line < kLines; ++line) {
        now += line % 3000 == 2999 ? jumps[line / 3000] : 500;
        times.push_back(now);
        TMybuf frame(line % 70);
        for (std::size_t i = 0; i < frame.size(); ++i)
            frame[i] = static_cast<std::uint8_t>(line + i);
        log.Append(line % 2 == 0 ? Traffic::Sent : Traffic::Received, frame, now);
    }
    ASSERT_EQ(log.Size(), kLines);
    for (std::size_t line = 0; line < kLines; ++line) {
        ASSERT_EQ(log.Time(line), times[line]) << "line " << line;
        ASSERT_EQ(log.Direction(line), line % 2 == 0 ? Traffic::Sent : Traffic::Received);
        ASSERT_EQ(log.FrameSize(line), line % 70);
        const TMybuf bytes = log.Bytes(line);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            ASSERT_EQ(bytes[i], static_cast<std::uint8_t>(line + i)) << "line " << line;
    }
    EXPECT_EQ(log.Bytes(69, 60), Bytes("81 82 83 84 85 86 87 88 89"));
    EXPECT_EQ(log.Bytes(69, 68, 5), Bytes("89"));

    log.Clear();
    EXPECT_EQ(log.Size(), 0u);
    log.Append(Traffic::Received, Bytes("01 02"), 42);
    EXPECT_EQ(log.Time(0), 42);
    EXPECT_EQ(log.Text(0), "串口接收：01 02 ");
}

using TrafficLogTest = ShellFixture;

// Each line keeps the time it was written, shown and saved in local time, whenever that is.
TEST_F(TrafficLogTest, EachLineKeepsTheTimeItWasWrittenAndItsTextAsBefore) {
    const FixedTimeZone zone("CST-8");
    std::int64_t now = kDecemberMoment;
    form.Memo_MSG.SetClock([&now] { return now; });
    form.MSG_LST(Bytes("01 03 00 FF 00 01 B4 3A"));
    // 07.123 plus 1.877 s gives 09.000. The hour added after the second line must show nowhere: a
    // line's time is taken when it is appended, not when it is read or saved.
    now += 1'877;
    form.MSG_RC_LST(Bytes("01 03 02 01 02 39 C5"));
    now += 3'600'000;

    EXPECT_EQ(form.Memo_MSG.Lines(), (std::vector<std::string>{"串口发送：01 03 00 FF 00 01 B4 3A ",
                                                               "串口接收：01 03 02 01 02 39 C5 "}));
    EXPECT_EQ(form.Memo_MSG.Log().TimedText(1),
              "2026-12-16 20:31:09.000  串口接收：01 03 02 01 02 39 C5 ");

    std::string saved;
    WriteTimedLog(form.Memo_MSG.Log(), [&saved](std::string_view piece) { saved += piece; });
    EXPECT_EQ(saved, "2026-12-16 20:31:07.123  串口发送：01 03 00 FF 00 01 B4 3A \n"
                     "2026-12-16 20:31:09.000  串口接收：01 03 02 01 02 39 C5 \n");
}

TEST_F(TrafficLogTest, SavingTheLogGoesThroughTheSaveDialog) {
    const FixedTimeZone zone("CST-8");
    std::int64_t now = kDecemberMoment;
    form.Memo_MSG.SetClock([&now] { return now; });
    ASSERT_EQ(form.Memo_MSG.ContextCommands().size(), 1u);
    const auto& save = form.Memo_MSG.ContextCommands()[0];
    EXPECT_EQ(save.caption, "保存日志…");

    form.RunEvent(save.onClick);
    ASSERT_TRUE(dialogs.savedFile.has_value());
    EXPECT_EQ(*dialogs.savedFile, "") << "an empty log is an empty file";
    ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
    EXPECT_EQ(dialogs.fileDialogs[0].title, "保存日志");
    EXPECT_EQ(dialogs.fileDialogs[0].extension, "txt");

    // Enough lines for the file to be written in several pieces, a second apart, saved later.
    for (int line = 0; line < 2000; ++line) {
        form.MSG_LST(Bytes("01 03 00 03 00 1C B4 03"));
        now += 1000;
    }
    now += 3'600'000;
    form.RunEvent(save.onClick);
    ASSERT_TRUE(dialogs.savedFile.has_value());
    const std::string first = "2026-12-16 20:31:07.123  串口发送：01 03 00 03 00 1C B4 03 \n";
    // The last line is 1999 s after the first: 33 min 19 s on from 20:31:07. Lines are equally
    // long, so the size check catches a piece lost or written twice in between.
    const std::string last = "2026-12-16 21:04:26.123  串口发送：01 03 00 03 00 1C B4 03 \n";
    EXPECT_EQ(dialogs.savedFile->size(), 2000 * first.size());
    EXPECT_EQ(dialogs.savedFile->substr(0, first.size()), first);
    EXPECT_EQ(dialogs.savedFile->substr(dialogs.savedFile->size() - last.size()), last);

    // As the first entry in messages, the failure also shows that the two saves before it opened
    // no box.
    dialogs.saveError = "/proc/通信日志.txt：Permission denied";
    form.RunEvent(save.onClick);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "文件未能保存：/proc/通信日志.txt：Permission denied");
    EXPECT_EQ(dialogs.messages[0].caption, "提示");
    EXPECT_EQ(form.Memo_MSG.LineCount(), 2000u) << "a failed save loses nothing";
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(TrafficLogTest, LinesAppearInOrderAndDoubleClickClearsOnlyTheLog) {
    form.MSG_SD_LST(Bytes("00 03"));
    form.MSG_RC_LST(Bytes("00 03 02"));
    // Values a wider clear would wipe: the counter and the field must outlast the double click.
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

// The fields of a sample as the export writes them: keys, number texts, local times.
#include "curves/LocalTime.h"
#include "curves/SampleFields.h"
#include "support/CommaLocale.h"
#include "support/ExampleReading.h"
#include "support/FixedTimeZone.h"

#include <gtest/gtest.h>

namespace veltrano::testing {
namespace {

// 2026-12-16 12:31:07.123 UTC.
constexpr std::int64_t kDecemberMoment = 1'797'424'267'123;

// A POSIX TZ string counts hours west of UTC, so its sign is the reverse of the one written:
// "CST-8" gives +08:00 and "NST3:30" gives -03:30.
TEST(LocalTimeTest, WritesTheOffsetThatHolds) {
    struct Case {
        const char* zone;
        std::int64_t epochMs;
        const char* text;
    };
    // Taking 123 off the moment must still write three digits, .000, and adding 876 gives .999,
    // which must not round up to the next second. 1'798'732'800'000 is 16:00 UTC on 31 December,
    // which is midnight in "CST-8".
    const Case cases[] = {
        {"CST-8", kDecemberMoment, "2026-12-16T20:31:07.123+08:00"},
        {"EST5", kDecemberMoment, "2026-12-16T07:31:07.123-05:00"},
        {"IST-5:30", kDecemberMoment, "2026-12-16T18:01:07.123+05:30"},
        {"NST3:30", kDecemberMoment, "2026-12-16T09:01:07.123-03:30"},
        {"UTC0", kDecemberMoment, "2026-12-16T12:31:07.123+00:00"},
        {"CST-8", kDecemberMoment - 123, "2026-12-16T20:31:07.000+08:00"},
        {"CST-8", kDecemberMoment + 876, "2026-12-16T20:31:07.999+08:00"},
        // Across midnight and the year's end.
        {"CST-8", 1'798'732'800'000 - 1, "2026-12-31T23:59:59.999+08:00"},
        {"CST-8", 1'798'732'800'000, "2027-01-01T00:00:00.000+08:00"},
        {"EST5", 1'798'732'800'000, "2026-12-31T11:00:00.000-05:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        const FixedTimeZone zone(c.zone);
        EXPECT_EQ(IsoLocalTime(c.epochMs), c.text);
    }
}

// The Windows C runtime reads a zone's daylight-saving name from TZ but not its rules.
#ifndef _WIN32
TEST(LocalTimeTest, DaylightSavingTimeChangesTheOffset) {
    // Standard time is one hour ahead of UTC; summer time, from the last Sunday of March to the
    // last Sunday of October, is two. So 12:00 UTC on 1 July reads 14:00.
    const FixedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(IsoLocalTime(kDecemberMoment), "2026-12-16T13:31:07.123+01:00");
    EXPECT_EQ(IsoLocalTime(1'782'907'200'000), "2026-07-01T14:00:00.000+02:00");
}
#endif

TEST(SampleFieldsTest, KeysInTheOrderOfTheExport) {
    // Key, order and kind go into one string, so a field that is moved, renamed or switched
    // between text and number fails the one comparison.
    std::string keys;
    for (const SampleField& field : SampleFields())
        keys += std::string(field.key) + (field.kind == FieldKind::Text ? "(text) " : " ");
    EXPECT_EQ(keys, "time(text) floor physical_floor direction door height_m speed_m_s pitch roll "
                    "vibration acc_x acc_y acc_z acc_max_10min acc_min_10min calibrated_base "
                    "calibrated_floor stuck limit ");
    EXPECT_EQ(CsvHeader(),
              "time,floor,physical_floor,direction,door,height_m,speed_m_s,pitch,roll,vibration,"
              "acc_x,acc_y,acc_z,acc_max_10min,acc_min_10min,calibrated_base,calibrated_floor,"
              "stuck,limit");
}

// The documented status reply, and one at the edges of every field.
SampleStore KnownSamples() {
    SampleStore samples;
    Sample example;
    example.timeMs = kDecemberMoment;
    example.reading = ExampleReading();
    samples.Append(example);

    Sample edges;
    // 123 + 882 ms carries into the next second, and the remaining 5 ms must be padded: 08.005.
    edges.timeMs = kDecemberMoment + 882;
    // The fields hold unscaled integers: height -1 is exported as -0.1, vibration -32768 as
    // -32.768 and acceleration 32767 as 3276.7. A doorByte of 2 comes out as door 0.
    edges.reading = {.direction = 3,
                     .currentFloorByte = 0x65,
                     .physicalFloor = 255,
                     .displayMode = 0,
                     .baseCalibrated = false,
                     .floorsCalibrated = false,
                     .pitch = -32768,
                     .roll = 32767,
                     .vibration = -32768,
                     .speed = 0,
                     .height = -1,
                     .stuck = false,
                     .accelerationX = 32767,
                     .accelerationY = -1,
                     .accelerationZ = 0,
                     .limit = true,
                     .accelerationMax = 100,
                     .accelerationMin = -100,
                     .doorByte = 2};
    samples.Append(edges);
    return samples;
}

TEST(SampleFieldsTest, CsvOfKnownSamplesInACommaLocale) {
    // With a decimal comma 51.5 would split into two fields, so the numbers must keep the point
    // whatever the locale.
    const CommaLocale comma;
    const FixedTimeZone zone("CST-8");
    const SampleStore samples = KnownSamples();
    std::string written;
    const bool complete = WriteCsv(samples, 0, samples.Size(), [&](std::string_view piece) {
        written += piece;
        return true;
    });
    EXPECT_TRUE(complete);
    EXPECT_EQ(written,
              "time,floor,physical_floor,direction,door,height_m,speed_m_s,pitch,roll,vibration,"
              "acc_x,acc_y,acc_z,acc_max_10min,acc_min_10min,calibrated_base,calibrated_floor,"
              "stuck,limit\r\n"
              "2026-12-16T20:31:07.123+08:00,-2,3,1,1,51.5,1.5,-5,7,1.234,-1,0.5,9.8,11.2,8.5,"
              "1,1,1,0\r\n"
              "2026-12-16T20:31:08.005+08:00,-155,255,3,0,-0.1,0,-32768,32767,-32.768,3276.7,"
              "-0.1,0,10,-10,0,0,0,1\r\n");
}

TEST(SampleFieldsTest, CsvGoesOutInPiecesAndStopsWhenWritingFails) {
    SampleStore samples;
    // The samples differ in time alone, so their records are equally long and the length of the
    // first also fits that of sample 1000 below.
    for (int i = 0; i < 3000; ++i)
        samples.Append(Sample{kDecemberMoment + i * 1000, {}});
    const std::string line = CsvRecord(samples[0]) + "\r\n";

    std::vector<std::size_t> pieces;
    std::string written;
    // The end index is exclusive: samples 1000 to 2999 make 2000 records, and the header brings
    // the line ends to 2001.
    EXPECT_TRUE(WriteCsv(samples, 1000, 3000, [&](std::string_view piece) {
        pieces.push_back(piece.size());
        written += piece;
        return true;
    }));
    EXPECT_GT(pieces.size(), 1u);
    EXPECT_EQ(written.substr(0, CsvHeader().size() + 2), CsvHeader() + "\r\n");
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 2001);
    EXPECT_EQ(written.substr(CsvHeader().size() + 2, line.size()),
              CsvRecord(samples[1000]) + "\r\n");

    int calls = 0;
    // The callback refuses the very first piece, since 1 < 1 is false; a second call would raise
    // the count to 2.
    EXPECT_FALSE(WriteCsv(samples, 0, 3000, [&](std::string_view) { return ++calls < 1; }));
    EXPECT_EQ(calls, 1) << "nothing more is written after a failure";
}

} // namespace
} // namespace veltrano::testing

/*
 * Checks how the program reads integers from text and writes decimal numbers, in both cases
 * whatever locale the process runs under. StrToInt is tested through the values it accepts and the
 * message of the ConversionError it throws, FormatDecimal through its rounding, separator and
 * switch to an exponent. The last two tests repeat one shared set of checks while a comma locale
 * is in force.
 */
#include "link/Conversions.h"
#include "support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace veltrano {
namespace {

TEST(StrToInt, AcceptsDecimalAndPrefixedHexadecimal) {
    struct Case {
        std::string text;
        std::int32_t expected;
    };
    // Spaces may lead, a sign comes before the prefix, and $, x and 0x all mark hexadecimal.
    // Leading zeros do not count towards the 32 bits, so $0000000010 is 16. Negating the pattern
    // 80000000 wraps round to the same value.
    const std::vector<Case> cases = {
        {"0", 0},
        {"12", 12},
        {"007", 7},
        {"+5", 5},
        {"-5", -5},
        {"  42", 42},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"$10", 16},
        {"$ff", 255},
        {"x1A", 26},
        {"X1a", 26},
        {"0x30", 48},
        {"0X30", 48},
        {"-$10", -16},
        {"-0x10", -16},
        {"+$10", 16},
        {" $0000000010", 16},
        {"$7FFFFFFF", 2147483647},
        // Hexadecimal digits are a 32-bit pattern, the sign then negates it.
        {"$80000000", std::numeric_limits<std::int32_t>::min()},
        {"$FFFFFFFF", -1},
        {"-$FFFFFFFF", 1},
        {"-$80000000", std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StrToInt(c.text), c.expected) << "text '" << c.text << "'";
}

TEST(StrToInt, RefusesEverythingElseNamingTheText) {
    // Spaces are allowed in front only, and a tab nowhere. Decimal 2147483648 is out of range
    // although $80000000 is accepted, because only hexadecimal is read as a bit pattern;
    // $100000000 needs a 33rd bit.
    const std::vector<std::string> cases = {
        "",           " ",
        "-",          "+",
        "12 ",        "1 2",
        "12a",        "- 5",
        "--5",        "+-5",
        "\t5",        "$",
        "0x",         "x",
        "$G1",        "$1 ",
        "0x-1",       "$-1",
        "2147483648", "-2147483649",
        "$100000000", "99999999999999999999",
        "1.5",        "1e3",
        "00x10",
    };
    for (const auto& text : cases) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "no error for '" << text << "'";
        } catch (const ConversionError& error) {
            // The message quotes the whole text as given, spaces included.
            EXPECT_EQ(std::string(error.what()), "'" + text + "' is not a valid integer value");
        }
    }
}

TEST(FormatDecimal, ShowsUpTo15SignificantDigitsWithoutTrailingZeros) {
    struct Case {
        double value;
        char separator;
        std::string expected;
    };
    // Rounding to 15 digits hides binary noise: 0.1 + 0.2 is stored as slightly more than 0.3 and
    // shows as 0.3. Negative zero loses its sign. The exponent begins at 1E15, which would need 16
    // digits, and below 0.00001, and it has neither a plus sign nor padding.
    const std::vector<Case> cases = {
        {1234 / 1000.0, '.', "1.234"},
        {150 / 100.0, '.', "1.5"},
        {120 / 10.0, '.', "12"},
        {-10 / 10.0, '.', "-1"},
        {-1 / 10.0, '.', "-0.1"},
        {0.0, '.', "0"},
        {-0.0, '.', "0"},
        {-32768, '.', "-32768"},
        {32767 / 1000.0, '.', "32.767"},
        {-32768 / 1000.0, '.', "-32.768"},
        {1 / 1000.0, '.', "0.001"},
        {0.1 + 0.2, '.', "0.3"},
        {1.0 / 3.0, '.', "0.333333333333333"},
        {2.0 / 3.0, '.', "0.666666666666667"},
        {123456789012345.0, '.', "123456789012345"},
        {0.00001, '.', "0.00001"},
        {1234 / 1000.0, ',', "1,234"},
        {-1 / 10.0, ',', "-0,1"},
        {100.0, ',', "100"},
        // Outside what the window shows, the general format turns to an exponent.
        {1e15, '.', "1E15"},
        {1.5e20, ',', "1,5E20"},
        {0.000001, '.', "1E-6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDecimal(c.value, c.separator), c.expected) << "value " << c.value;
}

TEST(FormatDecimal, UsesThePointByDefault) {
    EXPECT_EQ(FormatDecimal(2.5), "2.5");
}

// The separator is the window's to choose. The locales of the process must not reach the
// digits, nor the reading of numbers: on a German or French Windows the C runtime writes and
// reads a comma.
void ExpectNumbersIgnoreTheProcessLocale() {
    EXPECT_EQ(FormatDecimal(1234 / 1000.0, '.'), "1.234");
    EXPECT_EQ(FormatDecimal(-1 / 10.0, '.'), "-0.1");
    EXPECT_EQ(FormatDecimal(1.5e20, '.'), "1.5E20");
    EXPECT_EQ(FormatDecimal(1234 / 1000.0, ','), "1,234");
    EXPECT_EQ(FormatDecimal(123456789012345.0, ','), "123456789012345");
    EXPECT_EQ(StrToInt("1234"), 1234);
    EXPECT_EQ(StrToInt("-$10"), -16);
    // Neither separator is accepted in an integer, whichever one the locale uses.
    EXPECT_FALSE(TryStrToInt("1,5"));
    EXPECT_FALSE(TryStrToInt("1.5"));
}

TEST(FormatDecimal, IgnoresTheCppGlobalLocale) {
    // The object is named so that it lives until the test ends; an unnamed temporary would be
    // destroyed before the checks run.
    const testing::CommaLocale comma;
    ExpectNumbersIgnoreTheProcessLocale();
}

TEST(FormatDecimal, IgnoresTheCRuntimeLocale) {
    const testing::CommaLocale comma;
    // A system without a comma locale fails here, so the checks below cannot pass without having
    // been put to the test.
    ASSERT_TRUE(comma.CRuntimeUsesComma()) << testing::kNoCommaLocale;
    char formatted[16];
    // The C runtime's own output shows that the locale is really in force; under a point locale
    // the shared checks would prove nothing.
    std::snprintf(formatted, sizeof formatted, "%.1f", 1.5);
    ASSERT_STREQ(formatted, "1,5") << "the C runtime is not under the comma locale";
    ExpectNumbersIgnoreTheProcessLocale();
}

} // namespace
} // namespace veltrano

// The sensors of one line as a person lists them for the monitor.
#include "cli/AddressList.h"

#include <gtest/gtest.h>

namespace veltrano::testing {
namespace {

TEST(AddressListTest, TakesListsAndRangesInTheOrderWritten) {
    struct Case {
        const char* text;
        std::vector<std::uint8_t> addresses;
    };
    // One digit is enough, and spaces around an address or a dash are ignored. Ranges are unfolded
    // where they stand and nothing is sorted, so "07,01-02" gives 7, 1, 2.
    const Case cases[] = {
        {"01", {0x01}},
        {"1", {0x01}},
        {"f7", {0xF7}},
        {"01,02,05", {0x01, 0x02, 0x05}},
        {"01-08", {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}},
        {"01-03,07", {0x01, 0x02, 0x03, 0x07}},
        {" 0A - 0C ", {0x0A, 0x0B, 0x0C}},
        {"07,01-02", {0x07, 0x01, 0x02}},
        {"05-05", {0x05}},
        {"F6-F7", {0xF6, 0xF7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = cli::ParseAddressList(c.text);
        // The result is a variant: the addresses on success, a message otherwise. The message is
        // fetched just when the assertion fails, since std::get throws if the variant holds the
        // other type.
        ASSERT_TRUE(std::holds_alternative<std::vector<std::uint8_t>>(parsed))
            << std::get<std::string>(parsed);
        EXPECT_EQ(std::get<std::vector<std::uint8_t>>(parsed), c.addresses);
    }
}

// Each message names what is wrong, so a person fixes the right item of a long list.
TEST(AddressListTest, RefusesWithTheFaultNamed) {
    struct Case {
        const char* text;
        const char* named;
    };
    // A missing address is named as an empty item, ''. "01-02-03" is split at its first dash,
    // which leaves '02-03' as the bad end. In "05,01-08" the repeat is found inside the range.
    const Case cases[] = {
        {"", "no address"},
        {"  ", "no address"},
        {"00", "'00'"},
        {"F8", "'F8'"},
        {"01-", "''"},
        {"-03", "''"},
        {"01,", "''"},
        {"08-01", "'08-01' runs backwards"},
        {"01,01", "01 is given twice"},
        {"01-03,02", "02 is given twice"},
        {"05,01-08", "05 is given twice"},
        {"x1", "'x1'"},
        {"123", "'123'"},
        {"01-02-03", "'02-03'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = cli::ParseAddressList(c.text);
        // Stops the test before std::get below, which would throw if the list had been accepted.
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
        EXPECT_NE(std::get<std::string>(parsed).find(c.named), std::string::npos)
            << std::get<std::string>(parsed);
    }
}

} // namespace
} // namespace veltrano::testing

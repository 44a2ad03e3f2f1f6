/*
 * Checks the text form of address lists: formatting folds ascending neighbours into two-digit hex
 * ranges, and parsing that text gives the same addresses back in the same order.
 */
#include "sim/AddressList.h"

#include <gtest/gtest.h>

namespace sensorsim {
namespace {

using Addresses = std::vector<std::uint8_t>;

TEST(AddressListTest, WritesRunsAsRanges) {
    EXPECT_EQ(FormatAddressList(Addresses{1, 2, 3, 4, 5, 6, 7, 8}), "01-08");
    EXPECT_EQ(FormatAddressList(Addresses{1, 2, 5}), "01-02,05");
    EXPECT_EQ(FormatAddressList(Addresses{1, 2, 3, 7, 0x0A}), "01-03,07,0A");
    // The order given is kept, not sorted, so 5 before 1 makes no range.
    EXPECT_EQ(FormatAddressList(Addresses{5, 1}), "05,01");
    EXPECT_EQ(FormatAddressList(Addresses{0xF7}), "F7");
    EXPECT_EQ(FormatAddressList(Addresses{}), "");
}

TEST(AddressListTest, ReadsBackWhatItWrites) {
    const Addresses addresses = {3, 4, 5, 0x10, 0x20, 0x21, 0xF7};
    const AddressListParse parsed = ParseAddressList(FormatAddressList(addresses));
    EXPECT_TRUE(parsed.problem.empty()) << parsed.problem;
    EXPECT_EQ(parsed.addresses, addresses);
}

} // namespace
} // namespace sensorsim

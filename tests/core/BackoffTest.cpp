// How soon the gateway tries a broker that is away again.
#include "cli/Backoff.h"

#include <gtest/gtest.h>

#include <vector>

namespace veltrano::testing {
namespace {

using std::chrono::seconds;

TEST(BackoffTest, DoublesFromOneSecondToHalfAMinuteAndStartsAgainAfterAConnection) {
    cli::Backoff backoff;
    std::vector<seconds> waits;
    for (int attempt = 0; attempt < 8; ++attempt)
        waits.push_back(backoff.Next());
    EXPECT_EQ(waits, (std::vector<seconds>{seconds(1), seconds(2), seconds(4), seconds(8),
                                           seconds(16), seconds(30), seconds(30), seconds(30)}));
    backoff.Reset();
    EXPECT_EQ(backoff.Next(), seconds(1));
    EXPECT_EQ(backoff.Next(), seconds(2));
}

} // namespace
} // namespace veltrano::testing

/*
 * Checks that the overview counts are read from JSON, with missing or null counts as zero and any
 * other non-integer refusing the whole answer.
 */
#include "models/overview_stats.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

TEST(OverviewStats, ReadsTheCounts)
{
    // The unrelated by_station object must be ignored.
    const OverviewStats s = OverviewStats::fromJson(json::parse(R"({"total_registered": 10,
        "total_checked_in": 2, "total_complete": 3, "total_in_progress": 4,
        "total_waiting": null, "by_station": {"elf": 1}})"));
    EXPECT_EQ(s, (OverviewStats{.totalRegistered = 10,
                                .totalCheckedIn = 2,
                                .totalComplete = 3,
                                .totalWaiting = 0,
                                .totalInProgress = 4}));
    EXPECT_EQ(OverviewStats::fromJson(json::parse("{}")), OverviewStats{});
}

TEST(OverviewStats, NonIntegerMakesTheAnswerUnreadable)
{
    // 2.0 is refused although it is whole, because JSON numbers written with a fraction are not
    // integers here.
    for (const char* text : {R"({"total_waiting": 2.0})", R"({"total_waiting": "2"})",
                             R"({"total_complete": true})", R"([1, 2])"}) {
        EXPECT_THROW(OverviewStats::fromJson(json::parse(std::string_view(text))), JsonError)
            << text;
    }
}

}  // namespace

/*
 * Checks how the time since a result is reduced to one unit and a whole count, and how that pair
 * becomes text. Between works on two time points, Of first parses the backend's date text, and
 * Describe looks up a localized pattern. The current time is passed in, so the expected ages do
 * not depend on the day the tests run.
 */
#include "client/meta/results/result_age.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/i18n/localization.hpp"

namespace Velmora {
namespace {

using namespace std::chrono;
using Unit = ResultAge::Unit;

TEST(ResultAgeTest, UnitsAtTheirBoundaries) {
    const sys_seconds now = sys_days{year{2026} / 12 / 23} + hours{6};
    struct Case {
        seconds age;
        ResultAge expected;
    };
    // Counts are cut down, never rounded up: 47 hours is 1 day. Below a minute the count stays 0,
    // so 59 seconds gives the same result as none.
    const std::vector<Case> cases = {
        {seconds{0}, {Unit::Seconds, 0}},
        {seconds{59}, {Unit::Seconds, 0}},
        {seconds{60}, {Unit::Minutes, 1}},
        {minutes{59} + seconds{59}, {Unit::Minutes, 59}},
        {hours{1}, {Unit::Hours, 1}},
        {hours{23} + minutes{59} + seconds{59}, {Unit::Hours, 23}},
        {hours{24}, {Unit::Days, 1}},
        {hours{47}, {Unit::Days, 1}},
        {hours{24 * 9}, {Unit::Days, 9}},
        {seconds{-30}, {Unit::Seconds, 0}},  // a clock behind the server's
    };
    for (const auto& c : cases) {
        // The result's time is now minus the age, so an age of -30 seconds puts it in the future.
        EXPECT_EQ(ResultAge::Between(now, now - c.age), c.expected) << c.age.count();
    }
}

TEST(ResultAgeTest, DatesAsTheBackendWritesThem) {
    const sys_seconds now = sys_days{year{2026} / 12 / 23} + hours{6};
    EXPECT_EQ(ResultAge::Of(Text("2026-12-23T05:00:00Z"), now), (ResultAge{Unit::Hours, 1}));
    // The fraction is dropped: the exact gap is 59.5 seconds, yet 1 minute is expected.
    EXPECT_EQ(ResultAge::Of(Text("2026-12-23T05:59:00.500Z"), now), (ResultAge{Unit::Minutes, 1}));
    // An unreadable date and a missing one both give the default age.
    EXPECT_EQ(ResultAge::Of(Text("not a date"), now), ResultAge{});
    EXPECT_EQ(ResultAge::Of(std::nullopt, now), ResultAge{});
}

TEST(ResultAgeTest, TextsUseTheMenuTableWithTheDuration) {
    Engine::Localization& l10n = Engine::Localization::Main();
    l10n.AddLocale({"en", "English", "English"});
    ASSERT_TRUE(l10n.SelectCode("en"));
    l10n.Set("en", "Menu_General", "Results_MinutesAgo", "{duration} minutes ago");
    l10n.Set("en", "Menu_General", "Results_HoursAgo", "{duration} hours ago");
    l10n.Set("en", "Menu_General", "Results_DaysAgo", "{duration} days ago");

    // Seconds use the caller's text. The other units ignore it, hence the x, and fill in the
    // table's pattern without adapting the plural.
    EXPECT_EQ((ResultAge{Unit::Seconds, 0}).Describe("just now"), "just now");
    EXPECT_EQ((ResultAge{Unit::Minutes, 1}).Describe("x"), "1 minutes ago");
    EXPECT_EQ((ResultAge{Unit::Hours, 23}).Describe("x"), "23 hours ago");
    EXPECT_EQ((ResultAge{Unit::Days, 2}).Describe("x"), "2 days ago");
}

}  // namespace
}  // namespace Velmora

/*
 * Runs hand-built match results through the MatchRedemption queries that decide where a result is
 * listed, what its row shows and whether opening it redeems the prize. The answers depend on the
 * state text, the collected flag and the two prize amounts. A separate test covers redemption
 * straight after a match, which takes two flags and no result.
 */
#include "client/meta/results/match_redemption.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace Velmora {
namespace {

using Group = MatchRedemption::Group;
using RowState = MatchRedemption::RowState;

MatchResult Result(const char* state, bool collected, float soft, float hard) {
    MatchResult m;
    m.match_state = state;
    m.reward_collected = collected;
    m.soft_currency_amount = soft;
    m.hard_currency_amount = hard;
    return m;
}

TEST(MatchRedemptionTest, GroupsRowsAndRedemption) {
    struct Case {
        const char* name;
        MatchResult match;
        Group group;
        RowState row;
        bool collectButton;
        bool redeemsFromList;
    };
    // Group and row state part ways in the last case: with no prize the match is filed under
    // PastMatches, yet it is still OverUncollected, keeps its collect button and redeems from the
    // list.
    const std::vector<Case> cases = {
        {"ongoing", Result("ongoing", false, 50, 0), Group::Pending, RowState::Ongoing, false,
         false},
        {"over, coins to collect", Result("finished", false, 50, 0), Group::NewResults,
         RowState::OverUncollected, true, true},
        {"over, premium to collect", Result("forfeit", false, 0, 2), Group::NewResults,
         RowState::OverUncollected, true, true},
        {"over and collected", Result("finished", true, 50, 0), Group::PastMatches,
         RowState::OverCollected, false, false},
        {"over without a prize", Result("finished", false, 0, 0), Group::PastMatches,
         RowState::OverUncollected, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchRedemption::GroupOf(c.match), c.group) << c.name;
        EXPECT_EQ(MatchRedemption::RowStateOf(c.match), c.row) << c.name;
        EXPECT_EQ(MatchRedemption::ShowsCollectButton(c.match), c.collectButton) << c.name;
        // Rank has no column of its own: it is expected exactly where the row is OverCollected.
        EXPECT_EQ(MatchRedemption::ShowsRank(c.match), c.row == RowState::OverCollected) << c.name;
        EXPECT_EQ(MatchRedemption::RedeemsFromList(c.match), c.redeemsFromList) << c.name;
    }
}

TEST(MatchRedemptionTest, AfterAMatchOnlyAFinishedMatchPastTheRewardTutorialRedeems) {
    // Both flags must hold, so each is switched off once on its own.
    EXPECT_TRUE(MatchRedemption::RedeemsAfterMatch(true, true));
    EXPECT_FALSE(MatchRedemption::RedeemsAfterMatch(true, false));
    EXPECT_FALSE(MatchRedemption::RedeemsAfterMatch(false, true));
}

}  // namespace
}  // namespace Velmora

/*
 * Tests the ranking rules as plain functions on join records, without engine or UI: opponent
 * scores in a starter brawl, re-ranking with the player's new score, when a match is over, prize
 * texts and the escaping of names. UpdateRankings edits the record it is given and also returns
 * whether the match is over, so the tests check the return value together with the rows and the
 * match state left behind.
 */
#include "client/meta/results/leaderboard_ranking.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velmora {
namespace {

constexpr int Me = 7;

// One ranking row in short form. The prize amounts go with the position in the list, not with the
// id beside them.
struct Entry {
    int id;
    int score;
    const char* state;
    float soft;
    float hard;
};

// Fewer entries than places means free places. The match starts as ongoing by default, so a later
// "finished" must have been set by the call under test.
JoinMatch MakeJoin(int templateId, int places, const std::vector<Entry>& entries,
                   const char* matchState = "ongoing") {
    JoinMatch join;
    join.match = std::make_shared<Match>();
    join.match->match_state = matchState;
    join.match->tournament = std::make_shared<Tournament>();
    join.match->tournament->id_template = templateId;
    join.match->tournament->max_places = places;
    RefList<Ranking> rows;
    for (const Entry& e : entries) {
        auto r = std::make_shared<Ranking>();
        r->id = e.id;
        r->score = e.score;
        r->player_match_state = e.state;
        r->soft_rewards = e.soft;
        r->hard_rewards = e.hard;
        rows.push_back(r);
    }
    join.ranking = rows;
    return join;
}

// Gives the ids in their current order, so a re-ranking can be compared in one step.
std::vector<int> Ids(const JoinMatch& join) {
    std::vector<int> ids;
    for (const auto& r : *join.ranking) ids.push_back(r->id);
    return ids;
}

TEST(LeaderboardRankingTest, StarterBrawlOpponentScores) {
    // The opponent scores the total minus a margin of five percent of its size: 200 has a margin
    // of 10 and gives 190, 1000 gives 950. The margin is taken off negative totals too, so -200
    // gives -210. Small totals can round to no margin, as 9 does with 0.45. A total of 0 is a case
    // of its own with a fixed result.
    const std::vector<std::pair<int, int>> cases = {
        {200, 190},   {0, -114},  {10, 10},  // margin 0.5 rounds to the even 0
        {30, 28},                            // 1.5 rounds to the even 2
        {50, 48},                            // 2.5 rounds to the even 2
        {-200, -210}, {-10, -10}, {9, 9},   {11, 10}, {1000, 950},
    };
    for (const auto& [total, opponent] : cases) {
        EXPECT_EQ(LeaderboardRanking::StarterBrawlOpponentScore(total), opponent) << total;
    }
}

TEST(LeaderboardRankingTest, ReRankingMovesThePlayerUpAndPrizesStayWithThePlaces) {
    // 1200 moves the player from third to first and pushes 1 and 2 down one place each. The prizes
    // 100, 50 with 2 hard, and 0 keep their positions.
    JoinMatch join = MakeJoin(
        12, 3,
        {{1, 900, "finished", 100, 0}, {2, 500, "finished", 50, 2}, {Me, 0, "ongoing", 0, 0}});
    const bool over = LeaderboardRanking::UpdateRankings(join, 1200, Me);

    EXPECT_EQ(Ids(join), (std::vector<int>{Me, 1, 2}));
    const auto& rows = *join.ranking;
    EXPECT_EQ(rows[0]->score, 1200);
    EXPECT_EQ(rows[0]->soft_rewards, 100);  // first place's prize, now beside the player
    EXPECT_EQ(rows[1]->soft_rewards, 50);
    EXPECT_EQ(rows[1]->hard_rewards, 2);
    EXPECT_EQ(rows[2]->soft_rewards, 0);
    EXPECT_TRUE(over);
    EXPECT_EQ(*join.match->match_state, "finished");
}

TEST(LeaderboardRankingTest, WhenTheMatchCountsAsOver) {
    struct Case {
        const char* name;
        int places;
        std::vector<Entry> entries;
        bool over;
    };
    // The match is over when the other players have finished and there are as many rows as places.
    // The player's own "ongoing" does not hold it back, since the call brings their final score.
    // In the second case the opponent has finished, but two of four places are still free.
    const std::vector<Case> cases = {
        {"others still playing", 2, {{1, 10, "ongoing", 0, 0}, {Me, 0, "ongoing", 0, 0}}, false},
        {"free places left", 4, {{1, 10, "finished", 0, 0}, {Me, 0, "ongoing", 0, 0}}, false},
        {"all finished and full", 2, {{1, 10, "finished", 0, 0}, {Me, 0, "ongoing", 0, 0}}, true},
        {"alone in a one-place match", 1, {{Me, 0, "ongoing", 0, 0}}, true},
    };
    for (const auto& c : cases) {
        JoinMatch join = MakeJoin(12, c.places, c.entries);
        EXPECT_EQ(LeaderboardRanking::UpdateRankings(join, 50, Me), c.over) << c.name;
        EXPECT_EQ(*join.match->match_state == "finished", c.over) << c.name;
    }
}

TEST(LeaderboardRankingTest, StarterBrawlFinishesEveryoneBelowThePlayer) {
    // Template 46 makes this a starter brawl, where the opponents' own scores and states are
    // overridden. Even the 5000 becomes 190, which is 200 minus a margin of 10, so the player
    // comes first and takes the 30 of that place.
    JoinMatch join = MakeJoin(
        46, 3, {{1, 5000, "ongoing", 30, 0}, {2, 10, "ongoing", 10, 0}, {Me, 0, "ongoing", 0, 0}});
    EXPECT_TRUE(LeaderboardRanking::UpdateRankings(join, 200, Me));
    const auto& rows = *join.ranking;
    EXPECT_EQ(rows[0]->id, Me);
    EXPECT_EQ(rows[0]->soft_rewards, 30);
    // Row 0 is the player, so the opponents start at 1.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->score, 190);
        EXPECT_EQ(*rows[i]->player_match_state, "finished");
    }
}

TEST(LeaderboardRankingTest, AFirstMatchWithoutATournamentIsOnePlaceAndNoStarterBrawl) {
    JoinMatch join;
    join.match = std::make_shared<Match>();
    join.match->match_state = "ongoing";
    auto own = std::make_shared<Ranking>();
    own->id = Me;
    join.ranking = RefList<Ranking>{own};
    EXPECT_EQ(LeaderboardRanking::PlaceCount(*join.match), 1);
    EXPECT_FALSE(LeaderboardRanking::IsStarterBrawl(*join.match));
    EXPECT_TRUE(LeaderboardRanking::UpdateRankings(join, 80, Me));
    EXPECT_EQ((*join.ranking)[0]->score, 80);

    JoinMatch empty;  // no match, no ranking: nothing to read, nothing over
    EXPECT_FALSE(LeaderboardRanking::UpdateRankings(empty, 80, Me));
    // The absent ranking is replaced by an empty list, so callers can read it after the call.
    EXPECT_TRUE(empty.ranking && empty.ranking->empty());
}

TEST(LeaderboardRankingTest, PrizeTextsAndWins) {
    struct Case {
        float soft;
        float hard;
        const char* text;
        bool win;
    };
    // The hard amount comes before the soft one, and the plus appears only when both are present.
    // Whole amounts print without decimals, while 2.5 keeps its fraction. A win depends on having
    // a prize of either kind, not on the rank.
    const std::vector<Case> cases = {
        {50, 2, "<sprite=1>2+<sprite=4>50", true},
        {50, 0, "<sprite=4>50", true},
        {0, 2.5f, "<sprite=1>2.5", true},
        {0, 0, "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LeaderboardRanking::PrizeText(c.soft, c.hard), c.text);
        Ranking r;
        r.soft_rewards = c.soft;
        r.hard_rewards = c.hard;
        EXPECT_EQ(LeaderboardRanking::IsWin(r), c.win) << c.text;
    }
}

TEST(LeaderboardRankingTest, ChosenNamesCannotOpenTags) {
    // The checks look for the start of each tag and not for a particular replacement, so the way
    // of escaping may change as long as no tag opens and the readable part of the name survives.
    const std::string escaped = LeaderboardRanking::EscapeRichText("<color=red>Admin</color><b>");
    EXPECT_EQ(escaped.find("<c"), std::string::npos);
    EXPECT_EQ(escaped.find("</"), std::string::npos);
    EXPECT_EQ(escaped.find("<b"), std::string::npos);
    EXPECT_NE(escaped.find("Admin"), std::string::npos);
    EXPECT_EQ(LeaderboardRanking::EscapeRichText("plain name"), "plain name");
}

}  // namespace
}  // namespace Velmora

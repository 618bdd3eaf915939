#pragma once

#include "client/backend/records/match.hpp"

namespace Velmora {

// Where a match sits in the results list and when its prize is redeemed.
class MatchRedemption {
  public:
    MatchRedemption() = delete;

    enum class Group { NewResults, Pending, PastMatches };
    // The row background: ongoing, over with the reward pending, over and collected.
    enum class RowState { Ongoing = 0, OverUncollected = 1, OverCollected = 2 };

    static Group GroupOf(const MatchResult& match);
    static RowState RowStateOf(const MatchResult& match);
    // Rows show the rank only once the match is over and collected.
    static bool ShowsRank(const MatchResult& match);
    // The collect button replaces the leaderboard button while a reward can be collected.
    static bool ShowsCollectButton(const MatchResult& match);

    // Opening the leaderboard from the list redeems a finished, uncollected match.
    static bool RedeemsFromList(const MatchResult& match);
    // Right after a match: only once it is over and the reward tutorial is done.
    static bool RedeemsAfterMatch(bool matchOver, bool rewardTutorialCompleted);
};

}  // namespace Velmora

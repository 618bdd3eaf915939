#pragma once

#include <string>
#include <string_view>

#include "client/backend/records/match.hpp"

namespace Velmora {

namespace Engine {
class Image;
}

// The after-match ranking worked out on the device from the rankings the join returned, and
// the texts of a ranking line.
class LeaderboardRanking {
  public:
    LeaderboardRanking() = delete;

    static bool IsStarterBrawl(const Match& match);
    // What the other players of a starter brawl score against a total: the total minus the
    // nearest integer (ties to even) to 5 % of its size, or a fixed low score for 0.
    static int StarterBrawlOpponentScore(int totalScore);
    // Rows of the leaderboard: the tournament's places, one when the match has none.
    static int PlaceCount(const Match& match);

    // Puts the player's total into their entry (id == ownPlayerId), sorts by score (highest
    // first, ties keep their order), marks the match finished when every player has finished
    // and all places are filled, and gives each position back the prizes it had: prizes
    // belong to places. Returns whether the match is over.
    static bool UpdateRankings(JoinMatch& joinMatch, int totalScore, int ownPlayerId);

    static bool IsWin(const Ranking& ranking);
    // "<sprite=1>{hard}" and "<sprite=4>{soft}", each only when above 0, joined by "+".
    static std::string PrizeText(float softRewards, float hardRewards);
    // Whether the rank is written out: past the podium, or on a podium icon without a picture
    // (the number is then drawn over it).
    static bool ShowsRankText(int rank, const Engine::Image* podiumIcon);
    // A name the player chose, shown as typed: markup in it is never interpreted.
    static std::string EscapeRichText(std::string_view text);
};

}  // namespace Velmora

/*
 * Works out the final order of a match on the device and decides what a ranking line says.
 * UpdateRankings changes the join reply in place: it fills in scores, sorts, settles the match
 * state and hands the prizes back by position. The other methods are stateless helpers for the
 * rows and the popup, so both judge wins, prizes and podium ranks alike.
 */
#include "client/meta/results/leaderboard_ranking.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "client/core/session/global_variables.hpp"
#include "engine/ui/image.hpp"

namespace Velmora {

namespace {
bool IsFinished(const Text& state) {
    return state && *state == GlobalVariables::FinishedState;
}
}  // namespace

bool LeaderboardRanking::IsStarterBrawl(const Match& match) {
    return match.tournament && match.tournament->id_template == GlobalVariables::StarterBrawlGame;
}

// With the 5 % margin a total of 100 gives 95, and -100 gives -105: the margin comes from the
// absolute value, so a negative total is not beaten either. Zero has no margin to take, hence the
// fixed score.
int LeaderboardRanking::StarterBrawlOpponentScore(int totalScore) {
    if (totalScore == 0) return GlobalVariables::StarterBrawlFixedValue;
    // Widened before abs because the lowest int has no positive counterpart in int.
    const float margin = GlobalVariables::StarterBrawlGameMult *
                         static_cast<float>(std::abs(static_cast<long long>(totalScore)));
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return totalScore - static_cast<int>(std::nearbyint(margin));
}

int LeaderboardRanking::PlaceCount(const Match& match) {
    if (!match.tournament) return 1;
    return std::max(1, match.tournament->max_places);
}

bool LeaderboardRanking::UpdateRankings(JoinMatch& joinMatch, int totalScore, int ownPlayerId) {
    if (!joinMatch.ranking) joinMatch.ranking.emplace();
    RefList<Ranking>& entries = *joinMatch.ranking;
    // Null entries go first, since everything below dereferences the entries and the final count
    // must cover real players only.
    entries.erase(std::remove(entries.begin(), entries.end(), nullptr), entries.end());

    // Prizes are noted by position before the sort. With prizes 10, 5, 0, whoever ends up first
    // gets 10, whatever their entry carried before.
    std::vector<std::pair<float, float>> prizesByPlace;
    prizesByPlace.reserve(entries.size());
    for (const auto& entry : entries)
        prizesByPlace.emplace_back(entry->soft_rewards, entry->hard_rewards);

    const bool starterBrawl = joinMatch.match && IsStarterBrawl(*joinMatch.match);
    bool allFinished = true;
    for (const auto& entry : entries) {
        const bool own = entry->id == ownPlayerId;
        if (own) {
            entry->score = totalScore;
            // The player's own entry is finished by definition here; in a starter brawl the others
            // are as well, so they cannot hold the match open.
            entry->player_match_state = GlobalVariables::FinishedState;
        } else if (starterBrawl) {
            entry->score = StarterBrawlOpponentScore(totalScore);
            entry->player_match_state = GlobalVariables::FinishedState;
        } else if (!IsFinished(entry->player_match_state)) {
            allFinished = false;
        }
    }

    std::stable_sort(
        entries.begin(), entries.end(),
        [](const Ref<Ranking>& a, const Ref<Ranking>& b) { return a->score > b->score; });

    bool over = false;
    if (joinMatch.match) {
        const int places = PlaceCount(*joinMatch.match);
        // Finished entries alone are not enough: with 2 finished players and 4 places the match
        // stays open for those still to join.
        if (allFinished && static_cast<int>(entries.size()) == places) {
            joinMatch.match->match_state = GlobalVariables::FinishedState;
        }
        over = joinMatch.match->IsMatchOver();
    }

    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i]->soft_rewards = prizesByPlace[i].first;
        entries[i]->hard_rewards = prizesByPlace[i].second;
    }
    return over;
}

bool LeaderboardRanking::ShowsRankText(int rank, const Engine::Image* podiumIcon) {
    const bool podium = rank >= 1 && rank <= 3;
    return !podium || !podiumIcon || !podiumIcon->GetSprite().IsValid();
}

// One reward of either kind above 0 makes it a win; the rank plays no part.
bool LeaderboardRanking::IsWin(const Ranking& ranking) {
    return ranking.hard_rewards > 0 || ranking.soft_rewards > 0;
}

std::string LeaderboardRanking::PrizeText(float softRewards, float hardRewards) {
    std::string text;
    if (hardRewards > 0) text += "<sprite=1>" + GlobalVariables::NumberText(hardRewards);
    if (hardRewards > 0 && softRewards > 0) text += "+";
    if (softRewards > 0) text += "<sprite=4>" + GlobalVariables::NumberText(softRewards);
    return text;
}

std::string LeaderboardRanking::EscapeRichText(std::string_view text) {
    // A zero-width space after '<' keeps the bracket visible but stops it opening a tag.
    std::string escaped;
    escaped.reserve(text.size());
    // Going byte by byte is fine for UTF-8 names, because the byte for '<' never occurs inside a
    // longer character.
    for (char c : text) {
        escaped += c;
        if (c == '<') escaped += "\u200B";
    }
    return escaped;
}

}  // namespace Velmora

/*
 * Derives the list group, row state and redemption rules from two facts of a match, whether it is
 * over and whether its reward was collected. Nothing is stored or sent here; callers act on the
 * answers.
 */
#include "client/meta/results/match_redemption.hpp"

namespace Velmora {

// A finished match without rewards goes straight to the past matches, even when it was never
// marked collected.
MatchRedemption::Group MatchRedemption::GroupOf(const MatchResult& match) {
    if (!match.IsMatchOver()) return Group::Pending;
    if (match.HasRewardsToCollect() && !match.reward_collected) return Group::NewResults;
    return Group::PastMatches;
}

MatchRedemption::RowState MatchRedemption::RowStateOf(const MatchResult& match) {
    if (!match.IsMatchOver()) return RowState::Ongoing;
    return match.reward_collected ? RowState::OverCollected : RowState::OverUncollected;
}

bool MatchRedemption::ShowsRank(const MatchResult& match) {
    return RowStateOf(match) == RowState::OverCollected;
}

bool MatchRedemption::ShowsCollectButton(const MatchResult& match) {
    return RowStateOf(match) == RowState::OverUncollected;
}

bool MatchRedemption::RedeemsFromList(const MatchResult& match) {
    return match.IsMatchOver() && !match.reward_collected;
}

bool MatchRedemption::RedeemsAfterMatch(bool matchOver, bool rewardTutorialCompleted) {
    return matchOver && rewardTutorialCompleted;
}

}  // namespace Velmora

/*
 * Connects the end of a match to the leaderboard popup. Awake registers an opener with GameplayUI,
 * and calling it leads to Open, which gives the popup its own copy of the match data and a guarded
 * way back.
 */
#include "client/meta/results/after_match_leaderboard.hpp"

#include <utility>

#include "client/match/display/gameplay_ui.hpp"
#include "client/meta/results/leaderboard_popup.hpp"

namespace Velmora {

namespace {

AfterMatchLeaderboard* installed = nullptr;

}  // namespace

::Velmora::Ref<JoinMatch> AfterMatchLeaderboard::CopyForRanking(const JoinMatch& joined) {
    // Copying JoinMatch alone would still share the nested match and ranking entries, so those are
    // cloned as well and changes to the copy do not reach the caller's data.
    auto copy = std::make_shared<JoinMatch>(joined);
    if (joined.match) copy->match = std::make_shared<Match>(*joined.match);
    if (joined.ranking) {
        RefList<Ranking> entries;
        for (const auto& entry : *joined.ranking) {
            // Null entries stay in the list, so every other entry keeps its index.
            entries.push_back(entry ? std::make_shared<Ranking>(*entry) : nullptr);
        }
        copy->ranking = std::move(entries);
    }
    return copy;
}

void AfterMatchLeaderboard::Awake() {
    installed = this;
    GameplayUI::SetLeaderboardOpener(
        [this](const JoinMatch& match, int totalScore, std::function<void()> back) {
            Open(match, totalScore, std::move(back));
        });
}

void AfterMatchLeaderboard::OnDestroy() {
    // If a newer instance has already registered itself, destroying the older one must not remove
    // the newer one's opener.
    if (installed != this) return;
    installed = nullptr;
    GameplayUI::SetLeaderboardOpener(nullptr);
}

void AfterMatchLeaderboard::Open(const JoinMatch& match, int totalScore,
                                 std::function<void()> back) {
    if (!popup_) {
        // With no popup to show, the way back runs at once, so the caller is not left waiting.
        if (back) back();
        return;
    }
    // The way back belongs to the game scene's overlay; once that scene is gone it must not run.
    auto guardedBack = [back = std::move(back)] {
        if (back && GameplayUI::Instance()) back();
    };
    StartCoroutine(popup_->ShowAfterMatch(CopyForRanking(match), totalScore, guardedBack));
}

}  // namespace Velmora

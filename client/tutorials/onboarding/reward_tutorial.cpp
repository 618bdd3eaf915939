/*
 * Finds the first result with an uncollected reward and puts a frame, the bubble and a trigger on
 * its row. The step function starts a coroutine that waits for rows, notes the match id, pauses,
 * and looks the row up again before touching it. The same id later lets the reset find the row it
 * must restore; zero means that no match is held.
 */
#include "client/tutorials/onboarding/reward_tutorial.hpp"

#include "client/meta/results/match_redemption.hpp"
#include "client/meta/results/results_container_ui.hpp"
#include "client/meta/results/results_screen.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Velmora {

RewardTutorial::RewardTutorial() {
    RegisterStepFunction("SetupCheckForCollect",
                         [this](const std::vector<std::string>&) { SetupCheckForCollect(); });
}

void RewardTutorial::SetResults(ResultsScreen* results, Engine::OpacityGroup* resultsCG) {
    _resultsScreen = results;
    _resultsCG = resultsCG;
}

void RewardTutorial::SetupCheckForCollect() {
    StartCoroutine(CheckForCollect());
}

ResultsContainerUI* RewardTutorial::FirstCollectableRow() const {
    if (!_resultsScreen) return nullptr;
    for (ResultsContainerUI* row : _resultsScreen->DisplayedMatches()) {
        const auto& match = row ? row->MatchResultData() : nullptr;
        if (row && !row->GetGameObject().IsDestroyed() && match &&
            MatchRedemption::RowStateOf(*match) == MatchRedemption::RowState::OverUncollected)
            return row;
    }
    return nullptr;
}

ResultsContainerUI* RewardTutorial::DisplayedRow() const {
    if (!_resultsScreen || matchId_ == 0) return nullptr;
    for (ResultsContainerUI* row : _resultsScreen->DisplayedMatches()) {
        if (row && !row->GetGameObject().IsDestroyed() && row->MatchResultData() &&
            row->MatchResultData()->match_id == matchId_)
            return row;
    }
    return nullptr;
}

void RewardTutorial::SetListInteractable(bool interactable) {
    if (_resultsCG) _resultsCG->SetInteractable(interactable);
}

Engine::Task<> RewardTutorial::CheckForCollect() {
    // The bubble stays hidden until there is a row for it to point at.
    HideDialogueBubble();
    const std::function<bool()> rowsShown = [this] {
        return _resultsScreen && !_resultsScreen->DisplayedMatches().empty();
    };
    if (!co_await WaitForOrAbandon(rowsShown, kRowsWaitSeconds)) co_return;
    co_await Engine::EndOfFrame();
    // The tutorial can be stopped while the coroutine sleeps, so this is asked again after each
    // timed wait.
    if (!IsRunning()) co_return;
    ResultsContainerUI* row = FirstCollectableRow();
    if (!row) {
        AbandonTutorial();
        co_return;
    }
    matchId_ = row->MatchResultData()->match_id;
    // Keeps the player from acting on the list during the pause, before the trigger is in place.
    SetListInteractable(false);
    co_await Engine::RealSeconds(0.5);
    if (!IsRunning()) co_return;
    // The list may have been rebuilt meanwhile: the row is found again by its match.
    row = DisplayedRow();
    if (!row || !row->_collectButton) {
        SetListInteractable(true);
        AbandonTutorial();
        co_return;
    }
    row->SetTutorialTrigger();
    AddTrigger(*row->_collectButton);
    // Leaves collecting as the way on from this row; RestoreTargets makes the button usable again.
    if (row->_leaderboardButton) row->_leaderboardButton->SetInteractable(false);
    if (auto* rect = row->GetGameObject().GetComponent<Engine::RectTransform>())
        FrameElement(*rect, kFrameUp, kFrameWidth, kFrameHeight, kBubbleBelow);
    RevealDialogueBubble();
    SetListInteractable(true);
}

void RewardTutorial::RestoreTargets() {
    // Has to come before matchId_ is cleared, since DisplayedRow finds nothing for zero.
    if (ResultsContainerUI* row = DisplayedRow()) {
        row->RemoveAnim();
        if (row->_leaderboardButton) row->_leaderboardButton->SetInteractable(true);
    }
    matchId_ = 0;
    // Also covers a stop during the half-second pause, when the coroutine returns with the list
    // still locked.
    SetListInteractable(true);
}

}  // namespace Velmora

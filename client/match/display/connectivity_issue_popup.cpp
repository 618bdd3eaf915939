/*
 * Asks for another save of the finished match and polls for its result. The retry raises an event
 * and starts a coroutine that checks the session once a frame until the match is saved or the time
 * runs out. waiting_ spans that polling and keeps Show from enabling the button meanwhile.
 */
#include "client/match/display/connectivity_issue_popup.hpp"

#include "client/core/events/event_manager.hpp"
#include "client/match/core/match_session.hpp"
#include "engine/core/time.hpp"
#include "engine/tasks/awaitables.hpp"
#include "engine/ui/button.hpp"

namespace Velmora {

void ConnectivityIssuePopup::SetReferences(Engine::Button* retryButton, GameSceneSO* menuToLoad) {
    _retryButton = retryButton;
    _menuToLoad = menuToLoad;
    SetBackgroundAlpha(kBackgroundAlpha);
}

void ConnectivityIssuePopup::Show() {
    if (_retryButton && !waiting_) _retryButton->SetInteractable(true);
    Popup::Show();
}

void ConnectivityIssuePopup::RetrySavingMatch() {
    // One retry at a time: the button comes back when the wait gives up.
    if (_retryButton) _retryButton->SetInteractable(false);
    EventManager::Get<GameEvent::RetrySavingMatch>().Invoke();
    // Ends an earlier wait, so two loops can't both run the leaderboard callback.
    StopAllCoroutines();
    StartCoroutine(WaitForSave());
}

Engine::Task<> ConnectivityIssuePopup::WaitForSave() {
    waiting_ = true;
    float elapsed = 0.0f;
    for (;;) {
        // Checked before the time limit, so a save that lands in the last frame still counts.
        if (MatchSession::Current().IsMatchSaved()) {
            waiting_ = false;
            // The leaderboard takes over: no way back to the menu from here.
            Popup::Hide();
            if (_leaderboardEvent) _leaderboardEvent();
            co_return;
        }
        // Unscaled time lets the limit run out even while game time is paused.
        elapsed += Engine::Time::UnscaledDeltaTime();
        if (elapsed > _retryDuration) {
            waiting_ = false;
            if (_retryButton) _retryButton->SetInteractable(true);
            co_return;
        }
        co_await Engine::NextFrame();
    }
}

void ConnectivityIssuePopup::Hide() {
    Popup::Hide();
    ReturnToMainMenu();
}

void ConnectivityIssuePopup::ReturnToMainMenu() {
    EventManager::Get<GameEvent::OnLoadMenu>().Invoke(_menuToLoad, true);
}

}  // namespace Velmora

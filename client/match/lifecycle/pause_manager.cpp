/*
 * Runs the pause allowance down in unscaled time and settles time spent in the background. Update
 * and ComeBack both subtract from _elapsedTime and share CheckEndPauseTimer, which at zero ends
 * the allowance and unfreezes the game. GoToBackground stores the clock reading that ComeBack
 * measures from and then clears.
 */
#include "client/match/lifecycle/pause_manager.hpp"

#include "client/core/events/event_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "client/match/core/match_session.hpp"
#include "client/match/core/recovery_preferences.hpp"
#include "client/match/lifecycle/game_manager.hpp"
#include "client/match/lifecycle/give_up_popup.hpp"
#include "client/match/lifecycle/sleep_counting_clock.hpp"
#include "client/match/replay/match_recorder.hpp"
#include "engine/core/time.hpp"

namespace Velmora {

void PauseManager::SetReferences(GameManager* gameManager, GiveUpPopup* giveUpPopup) {
    _gameManager = gameManager;
    _giveUpPopup = giveUpPopup;
}

void PauseManager::Awake() {
    SubscribeWhileEnabled<GameEvent::OnStartGame>(this, &PauseManager::LaunchPauseTimer);
    SubscribeWhileEnabled<GameEvent::OnEndGame>(this, &PauseManager::StopPauseTimer);
    SubscribeWhileEnabled<GameEvent::OnEndTimer>(this, &PauseManager::OnTimerEnd);
    _elapsedTime = static_cast<float>(_startPauseTimer);
}

void PauseManager::LaunchPauseTimer(GameSO*) {
    _elapsedTime = static_cast<float>(_startPauseTimer);
    _isRunning = true;
}

void PauseManager::StopPauseTimer() {
    _isRunning = false;
}

// The match clock can run out under the open popup, because the time scale returns to 1 when the
// allowance ends.
void PauseManager::OnTimerEnd() {
    if (_giveUpPopup && _giveUpPopup->IsShowing()) _giveUpPopup->Hide();
}

void PauseManager::Update() {
    if (!_isRunning) return;
    // Unscaled, because the popup freezes the game with time scale 0 and the allowance has to keep
    // falling meanwhile.
    _elapsedTime -= Engine::Time::UnscaledDeltaTime();
    CheckEndPauseTimer();
}

void PauseManager::CheckEndPauseTimer() {
    if (_elapsedTime > 0) return;
    _elapsedTime = 0;
    _isRunning = false;
    _isTimerEnded = true;
    CheckGameRunning();
}

// Despite its name it checks nothing: it lifts the popup's freeze, so the match runs on.
void PauseManager::CheckGameRunning() {
    Engine::Time::SetTimeScale(1.0f);
}

void PauseManager::OnApplicationPause(bool paused) {
    if (!_gameManager || !_gameManager->GameStarted()) return;
    if (paused) {
        GoToBackground();
    } else {
        ComeBack();
    }
}

void PauseManager::GoToBackground() {
    const bool popupShowing = _giveUpPopup && _giveUpPopup->IsShowing();
    if (!popupShowing && !MatchSession::Current().IsInTutorial() && !_gameManager->HasGameEnded() &&
        _giveUpPopup) {
        _giveUpPopup->Show();
    }
    _pausedDT = SleepCountingClock::Current().Now();
    Replay::MatchRecorder::Main().NoteBackground(true);
    // The background is where phones end apps: the recovery record must be on disk.
    RecoveryPreferences::SaveNow();
}

void PauseManager::ComeBack() {
    // A return with no stored reading, as when the app was paused before the match started,
    // changes nothing.
    if (!_pausedDT) return;
    const auto away = SleepCountingClock::Current().Now() - *_pausedDT;
    _pausedDT.reset();
    const auto awayMs = std::chrono::duration_cast<std::chrono::milliseconds>(away).count();
    Replay::MatchRecorder::Main().NoteBackground(false, awayMs > 0 ? awayMs : 0);
    // The cast drops the fraction: 2500 ms away is noted as 2500 in the recording but costs 2
    // seconds here.
    const auto wholeSeconds = std::chrono::duration_cast<std::chrono::seconds>(away).count();
    const float awaySeconds = wholeSeconds > 0 ? static_cast<float>(wholeSeconds) : 0.0f;
    if (_isTimerEnded) {
        // A negative amount takes the time from the match clock.
        EventManager::Get<GameEvent::OnAddTimer>().Invoke(-awaySeconds);
        return;
    }
    _elapsedTime -= awaySeconds;
    CheckEndPauseTimer();
}

}  // namespace Velmora

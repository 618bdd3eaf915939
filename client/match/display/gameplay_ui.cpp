/*
 * Drives the in-match overlay from bus events and leads the player out of the match. A start event
 * runs Setup, which resets the score, picks the text or bar clock and attaches the matching timer
 * handler; score events then animate the number, and the final-score event hands the scoring
 * manager's results to the final score screen. Leaving goes through ShowLeaderboardRoutine, which
 * ends in the connectivity popup, the installed leaderboard or the menu. The leaderboard opener
 * and the reachability check are process-wide hooks, while the wiring belongs to the instance and
 * its pointers may be null.
 */
#include "client/match/display/gameplay_ui.hpp"

#include <cmath>
#include <utility>

#include "client/analytics/attribution/attribution_event_name.hpp"
#include "client/backend/pipeline/backend_reachability.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/match/core/match_session.hpp"
#include "client/match/display/connectivity_issue_popup.hpp"
#include "client/match/display/final_score_screen.hpp"
#include "client/match/scoring/scoring_manager.hpp"
#include "client/match/scoring/scoring_settings_so.hpp"
#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace Velmora {
namespace {

// A function-local static is built on first use, so the opener can be installed at any point of
// start-up, regardless of the order in which other statics are initialised.
GameplayUI::LeaderboardOpener& Opener() {
    static GameplayUI::LeaderboardOpener opener;
    return opener;
}

GameplayUI::ReachabilityCheck& Reachability() {
    static GameplayUI::ReachabilityCheck check;
    return check;
}

void SetShown(Engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

Engine::SceneSingleton<GameplayUI> GameplayUI::instance_;

void GameplayUI::SetLeaderboardOpener(LeaderboardOpener opener) {
    Opener() = std::move(opener);
}

void GameplayUI::SetReachabilityCheck(ReachabilityCheck check) {
    Reachability() = std::move(check);
}

void GameplayUI::Awake() {
    // With the Stay policy a second overlay is not removed; Instance() goes on returning the
    // first.
    instance_.Claim(*this, Engine::DuplicatePolicy::Stay);
    SubscribeWhileEnabled<GameEvent::OnStartGame>(this, &GameplayUI::Initialize);
    SubscribeWhileEnabled<GameEvent::OnStartTutorial>(this, &GameplayUI::InitializeTutorial);
    SubscribeWhileEnabled<GameEvent::OnDisplayFinalScore>(this, &GameplayUI::DisplayScore);
    SubscribeWhileEnabled<GameEvent::ForceUpdateScore>(this, &GameplayUI::UpdateScore);
    ScoringSettingsBase::SetDisplayParent(&GetGameObject());
    SetShown(_.scoreTimerContainer, false);
    if (_.finalScoreScreen) _.finalScoreScreen->GetGameObject().SetActive(false);
}

void GameplayUI::OnDestroy() {
    instance_.Release(*this);
    scoreTween_.Kill();
}

// The clock handler is subscribed by hand in Setup, unlike the handlers registered in Awake, so it
// has to be taken off here. It comes back with the next Setup, not with enabling alone.
void GameplayUI::OnDisable() {
    StopListeningToClock();
}

void GameplayUI::Initialize(GameSO* gameData) {
    Setup(gameData, true);
}

void GameplayUI::InitializeTutorial(GameSO* gameData) {
    Setup(gameData, false);
}

// Shared start of a normal game and a tutorial; a tutorial shows its clock container but gets no
// timer updates. A null game falls back to the text clock, also without updates.
void GameplayUI::Setup(GameSO* gameData, bool listenToClock) {
    _gameData = gameData;
    shownScore_ = 0;
    if (_.score) _.score->SetText("0");
    // Drops the handler of an earlier start first; otherwise a second start would leave two
    // subscriptions while clockListener_ remembers just one.
    StopListeningToClock();
    const bool bar = gameData && gameData->TimerType() == TimerType::Bar;
    SetShown(_.barTimerContainer, bar);
    SetShown(_.textTimerContainer, !bar);
    if (listenToClock && gameData) {
        if (bar) {
            EventManager::Get<GameEvent::OnCurrentTimerState>().Subscribe(
                this, &GameplayUI::UpdateBarTimer);
            clockListener_ = 2;
        } else {
            EventManager::Get<GameEvent::OnCurrentTimerState>().Subscribe(
                this, &GameplayUI::UpdateTextTimer);
            clockListener_ = 1;
        }
    }
    SetShown(_.scoreTimerContainer, true);
    // The buttons follow the session's tutorial flag, not listenToClock, and exactly one of the
    // two is shown.
    const bool tutorial = MatchSession::Current().IsInTutorial();
    if (_.exitButton) _.exitButton->GetGameObject().SetActive(!tutorial);
    if (_.skipTutorialButton) _.skipTutorialButton->GetGameObject().SetActive(tutorial);
}

void GameplayUI::StopListeningToClock() {
    auto& channel = EventManager::Get<GameEvent::OnCurrentTimerState>();
    if (clockListener_ == 1) channel.Unsubscribe(this, &GameplayUI::UpdateTextTimer);
    if (clockListener_ == 2) channel.Unsubscribe(this, &GameplayUI::UpdateBarTimer);
    clockListener_ = 0;
}

void GameplayUI::UpdateTextTimer(const std::string& formatedTimer, float) {
    if (_.timer) _.timer->SetText(formatedTimer);
}

void GameplayUI::UpdateBarTimer(const std::string&, float currentTimer) {
    const float duration = _gameData ? _gameData->GameDuration() : 0.0f;
    // The fill is the share of the duration that the timer value makes up: 45 s of 180 s gives
    // 0.25. A missing game or a zero duration leaves the bar as it is instead of dividing by zero.
    if (_.barFill && duration > 0) _.barFill->SetFillAmount(currentTimer / duration);
}

// Counts from the number now on screen, not from the last target. If 40 is shown on the way to 50
// and a total of 100 arrives, the old tween is killed and the new one runs from 40 to 100, so two
// tweens don't write the text in turn.
void GameplayUI::UpdateScore(int totalScore) {
    scoreTween_.Kill();
    Engine::Text* text = _.score;
    scoreTween_ = Engine::Tweens::To(
                      [this] { return shownScore_; },
                      [this, text](float value) {
                          shownScore_ = value;
                          if (text) {
                              text->SetText(std::to_string(static_cast<long>(std::lround(value))));
                          }
                      },
                      static_cast<float>(totalScore), _scoreUpdateDuration)
                      .SetEase(Engine::Ease::OutQuart)
                      .SetTarget(this);
}

// Without a scoring manager the screen is still switched on, but no rows or total are filled in.
void GameplayUI::DisplayScore() {
    if (!_.finalScoreScreen) return;
    _.finalScoreScreen->GetGameObject().SetActive(true);
    if (_.scoringManager) {
        Engine::Log::Info("Final score: " + std::to_string(_.scoringManager->TotalScore()));
        _.finalScoreScreen->Initialize(_.scoringManager->GetScoreDetails(),
                                       _.scoringManager->TotalScore(), _gameData);
    }
}

void GameplayUI::ShowLeaderboard() {
    StartCoroutine(ShowLeaderboardRoutine());
}

Engine::Task<> GameplayUI::ShowLeaderboardRoutine() {
    const ReachabilityCheck& check = Reachability();
    const bool online =
        check ? co_await check() : co_await BackendReachability::IsBackendReachable();
    if (!online) {
        // The scoreboard is left running on this path, as the player stays on the final score
        // screen behind the popup.
        if (_.internetIssuePopup) _.internetIssuePopup->Show();
        co_return;
    }
    // Fetched after the network wait, so the pointer is not held across a suspension. A null match
    // means the game was played outside a match and has no leaderboard to open.
    const JoinMatch* match = MatchSession::Current().MatchData();
    if (!match) {
        ReturnToMainMenu();
        co_return;
    }
    const int total = _.scoringManager ? _.scoringManager->TotalScore() : 0;
    if (const LeaderboardOpener& opener = Opener()) {
        // The way back captures this overlay, so the opener may call it only while the overlay
        // exists.
        opener(*match, total, [this] { ReturnToMainMenu(); });
    } else {
        ReturnToMainMenu();
    }
    if (_.finalScoreScreen) _.finalScoreScreen->StopScoreboard();
}

void GameplayUI::ReturnToMainMenu() {
    EventManager::Get<GameEvent::OnLoadMenu>().Invoke(_.menuToLoad, true);
}

void GameplayUI::SkipTutorial() {
    EventManager::Get<GameEvent::SkipTutorial>().Invoke(false);
    MatchSession::Current().TrackEvent(AttributionEventName::TutorialSkipEvent);
}

}  // namespace Velmora

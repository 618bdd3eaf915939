#include "client/match/scene/placeholder_game_controller.hpp"

#include "client/core/events/event_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/match/core/match_session.hpp"
#include "client/match/lifecycle/match_input_gate.hpp"
#include "client/match/scoring/bubble_scoring_settings_so.hpp"
#include "client/match/scoring/match3_scoring_settings_so.hpp"
#include "client/match/scoring/runner_scoring_settings_so.hpp"
#include "client/match/scoring/solitaire_scoring_settings_so.hpp"

namespace Velmora {
namespace {

// The scoring table of the game by its name, as the game would call it.
void InitializeScoring(const GameSO* game) {
    const std::string& name = game ? game->GameName() : std::string();
    if (name == "Solitaire") {
        SolitaireScoringSettingsSO().Initialize();
    } else if (name == "Orbit Popper") {
        BubbleScoringSettingsSO().Initialize();
    } else if (name == "Berry Dash") {
        RunnerScoringSettingsSO().Initialize();
    } else {
        Match3ScoringSettingsSO().Initialize();
    }
}

}  // namespace

void PlaceholderGameController::Awake() {
    SubscribeWhileEnabled<GameEvent::OnStartGame>(this, &PlaceholderGameController::OnStartGame);
    SubscribeWhileEnabled<GameEvent::OnStartTimer>(this, &PlaceholderGameController::OnStartTimer);
    SubscribeWhileEnabled<GameEvent::ToggleInputs>(this,
                                                   &PlaceholderGameController::OnToggleInputs);
    SubscribeWhileEnabled<GameEvent::OnEndGame>(this, &PlaceholderGameController::OnEndGame);
    SubscribeWhileEnabled<GameEvent::ResetGame>(this, &PlaceholderGameController::OnResetGame);
}

void PlaceholderGameController::OnStartGame(GameSO* game) {
    ended_ = false;
    InitializeScoring(game);
    if (!MatchSession::Current().IsInTutorial()) {
        EventManager::Get<GameEvent::OnStartInitialTimer>().Invoke(game);
    }
}

void PlaceholderGameController::OnStartTimer(GameSO*) {
    inputOn_ = !ended_ && MatchInputGate::Filter(true);
}

void PlaceholderGameController::OnToggleInputs(bool state) {
    inputOn_ = !ended_ && MatchInputGate::Filter(state);
}

void PlaceholderGameController::OnEndGame() {
    ended_ = true;
    inputOn_ = false;
}

void PlaceholderGameController::OnResetGame() {
    ended_ = false;
    inputOn_ = false;
}

}  // namespace Velmora

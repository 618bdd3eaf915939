#include "client/match/scene/placeholder_game_controller.hpp"

#include "client/core/events/event_manager.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/match/core/match_session.hpp"
#include "client/match/lifecycle/match_input_gate.hpp"

namespace Velmora {

void PlaceholderGameController::OnEnable() {
    EventManager::Get<GameEvent::OnStartGame>().Subscribe(this,
                                                          &PlaceholderGameController::OnStartGame);
    EventManager::Get<GameEvent::OnStartTimer>().Subscribe(
        this, &PlaceholderGameController::OnStartTimer);
    EventManager::Get<GameEvent::ToggleInputs>().Subscribe(
        this, &PlaceholderGameController::OnToggleInputs);
    EventManager::Get<GameEvent::OnEndGame>().Subscribe(this,
                                                        &PlaceholderGameController::OnEndGame);
    EventManager::Get<GameEvent::ResetGame>().Subscribe(this,
                                                        &PlaceholderGameController::OnResetGame);
}

void PlaceholderGameController::OnDisable() {
    EventManager::Get<GameEvent::OnStartGame>().Unsubscribe(
        this, &PlaceholderGameController::OnStartGame);
    EventManager::Get<GameEvent::OnStartTimer>().Unsubscribe(
        this, &PlaceholderGameController::OnStartTimer);
    EventManager::Get<GameEvent::ToggleInputs>().Unsubscribe(
        this, &PlaceholderGameController::OnToggleInputs);
    EventManager::Get<GameEvent::OnEndGame>().Unsubscribe(this,
                                                          &PlaceholderGameController::OnEndGame);
    EventManager::Get<GameEvent::ResetGame>().Unsubscribe(this,
                                                          &PlaceholderGameController::OnResetGame);
}

void PlaceholderGameController::OnStartGame(GameSO* game) {
    ended_ = false;
    if (setUpScoring_) setUpScoring_();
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

/*
 * Follows the match events with two flags, one for input and one for the end of the game. A start
 * clears the end flag and, outside a tutorial, asks for the count-in; the timer event then opens
 * input if the gate agrees. Ending or resetting closes input again.
 */
#include "client/match/scene/placeholder_game_controller.hpp"

#include "client/core/events/event_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/match/core/match_session.hpp"
#include "client/match/lifecycle/match_input_gate.hpp"

namespace Velmora {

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
    // Runs before the count-in is requested, so the categories are listed by the time its handlers
    // react.
    if (setUpScoring_) setUpScoring_();
    if (!MatchSession::Current().IsInTutorial()) {
        EventManager::Get<GameEvent::OnStartInitialTimer>().Invoke(game);
    }
}

void PlaceholderGameController::OnStartTimer(GameSO*) {
    inputOn_ = !ended_ && MatchInputGate::Filter(true);
}

// Once the game has ended, even a request for true leaves input off until a start or reset.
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

/*
 * Samples the shared press and position actions once per frame and hands a finished swipe to the
 * player controller. Bus events open and close both actions together, and opening them also
 * depends on MatchInputGate. Update keeps the press point in `_startClick` until the release, so
 * one press yields at most one move.
 */
#include "client/games/runner/input_reader.hpp"

#include <cmath>

#include "client/core/events/game_event_subscription.hpp"
#include "client/games/runner/player_controller.hpp"
#include "client/match/lifecycle/match_input_gate.hpp"
#include "engine/input/input_system.hpp"

namespace Velmora::Runner {

namespace {
Engine::PressAction& Press() {
    return Engine::InputSystem::Main().Press();
}
Engine::PositionAction& Position() {
    return Engine::InputSystem::Main().Position();
}
}  // namespace

void InputReader::Awake() {
    SubscribeWhileEnabled<GameEvent::OnPlayerMoveable>(this, &InputReader::ActivateInputs);
    SubscribeWhileEnabled<GameEvent::OnEndGame>(this, &InputReader::OnEndGame);
    SubscribeWhileEnabled<GameEvent::ToggleInputs>(this, &InputReader::OnToggleInputs);
}

void InputReader::OnDisable() {
    DesactivateInputs();
}

bool InputReader::InputsActive() const {
    return Press().IsEnabled() && Position().IsEnabled();
}

void InputReader::ActivateInputs() {
    if (MatchInputGate::IsBlocked()) return;
    Press().Enable();
    Position().Enable();
}

void InputReader::DesactivateInputs() {
    Press().Disable();
    Position().Disable();
}

void InputReader::OnToggleInputs(bool state) {
    // The gate has the last word on the requested state, so a request to open can still end in
    // closing.
    if (MatchInputGate::Filter(state))
        ActivateInputs();
    else
        DesactivateInputs();
}

void InputReader::Update() {
    if (!InputsActive() || !_tempPlayer) return;
    if (Press().WasPressedThisFrame()) _startClick = Position().Read();
    if (!Press().WasReleasedThisFrame()) return;
    Engine::Vector2 delta = Position().Read() - _startClick;
    // A press and release in the same frame gives a zero delta and stops here. Past this check,
    // equal axes such as (5, 5) count as vertical.
    if (delta.Length() < _minimumSwipeDistance) return;
    if (std::fabs(delta.x) > std::fabs(delta.y)) {
        if (delta.x < 0)
            _tempPlayer->SwipeLeft();
        else
            _tempPlayer->SwipeRight();
    } else if (delta.y < 0) {
        _tempPlayer->Jump();
    } else {
        _tempPlayer->Slide();
    }
}

}  // namespace Velmora::Runner

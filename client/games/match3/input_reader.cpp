/*
 * Opens and shuts the press and position actions and turns what they report into calls on the
 * board manager. Swipes are polled: Update stores the press point in _startClick and judges the
 * gesture on release. Taps come through a handler on the press action, which lives from
 * ActivateInputs to DesactivateInputs and reads the same _startClick. Both paths check the
 * tutorial's accepted cells before they touch the board.
 */
#include "client/games/match3/input_reader.hpp"

#include <algorithm>

#include "client/core/events/event_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "client/games/match3/match3_manager.hpp"
#include "client/games/match3/model/swipe.hpp"
#include "client/match/core/match_session.hpp"
#include "client/match/lifecycle/match_input_gate.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/touch_blocker.hpp"
#include "engine/render/camera.hpp"

namespace Velmora::Match3 {
namespace {

Engine::PressAction& Press() {
    return Engine::InputSystem::Main().Press();
}
Engine::PositionAction& Position() {
    return Engine::InputSystem::Main().Position();
}
bool InTutorial() {
    return MatchSession::Current().IsInTutorial();
}

}  // namespace

void InputReader::Awake() {
    SubscribeWhileEnabled<GameEvent::OnStartTimer>(this, &InputReader::OnStartTimer);
    SubscribeWhileEnabled<GameEvent::OnEndGame>(this, &InputReader::OnEndGame);
    SubscribeWhileEnabled<GameEvent::ToggleInputs>(this, &InputReader::OnToggleInputs);
    SubscribeWhileEnabled<GameEvent::ResetGame>(this, &InputReader::ResetInputs);
}

void InputReader::OnDisable() {
    DesactivateInputs();
}

void InputReader::OnToggleInputs(bool state) {
    if (MatchInputGate::Filter(state)) {
        ActivateInputs();
    } else {
        DesactivateInputs();
    }
}

bool InputReader::InputsActive() const {
    return Press().IsEnabled() && Position().IsEnabled();
}

// The InputsActive check also keeps the handler single: a second AddPerformed would run
// OnTapPerformed twice for one tap and lose the first handle.
void InputReader::ActivateInputs() {
    if (MatchInputGate::IsBlocked()) return;
    if (InputsActive()) return;
    Press().Enable();
    Position().Enable();
    tapHandler_ = Press().AddPerformed([this] { OnTapPerformed(); });
}

void InputReader::DesactivateInputs() {
    if (!Press().IsEnabled() && !Position().IsEnabled()) return;
    Press().Disable();
    Position().Disable();
    // The handler captures this, so it has to leave the shared action before the component goes;
    // OnDisable comes through here for that.
    if (tapHandler_) Press().RemovePerformed(tapHandler_);
    tapHandler_ = 0;
    // The lesson's cells stay: a bonus that locks the board must not open every cell after it.
}

void InputReader::ResetInputs() {
    _tutorialAcceptedCells.clear();
    _tutorialCanTap = false;
}

// The cells are stored even when the gate refuses to open the input, so a later ToggleInputs opens
// it with the lesson's limits in place.
void InputReader::TutorialActivateInputs(std::vector<Cell> acceptedCells) {
    _tutorialAcceptedCells = std::move(acceptedCells);
    ActivateInputs();
}

Engine::Vector2 InputReader::PointerWorld() const {
    const Engine::Camera* camera = _camera ? _camera : Engine::Camera::Main();
    const Engine::Vector2 screen = Position().Read();
    if (!camera) return screen;
    const Engine::Vector3 world = camera->ScreenToWorld(screen);
    return {world.x, world.y};
}

bool InputReader::Accepted(Cell cell) const {
    return _tutorialAcceptedCells.empty() ||
           std::find(_tutorialAcceptedCells.begin(), _tutorialAcceptedCells.end(), cell) !=
               _tutorialAcceptedCells.end();
}

void InputReader::Update() {
    if (!InputsActive() || !_boardManager || !_boardManager->BoardInitialized()) return;
    // A tutorial step that waits for a tap keeps the board's touches.
    if (Engine::TouchBlocker::IsBlocked()) return;
    // Stored before the release is looked at, so a press and release within one frame still start
    // from the right point.
    if (Press().WasPressedThisFrame()) _startClick = PointerWorld();
    if (!Press().WasReleasedThisFrame()) return;

    Match3Board& board = _boardManager->Board();
    if (board.CurrentSwapState() != SwapState::None) return;
    // A press at (2.5, 3.5) released at (3.2, 3.6) moves 0.7 along x and 0.1 along y, so the swap
    // goes to the right-hand neighbour. However long the swipe, the end cell is one step from the
    // start.
    const auto direction = SwipeDirection(_startClick, PointerWorld());
    if (!direction) return;
    const Cell start = WorldToCell(_startClick);
    const Cell end = start + *direction;
    BoardCell* startCell = board.FindCell(start);
    BoardCell* endCell = board.FindCell(end);
    if (!startCell || !startCell->CanBeMoved() || !endCell || !endCell->CanBeMoved()) return;
    if (!Accepted(start) || !Accepted(end)) return;
    // Both cells have passed every check by now, so a refused swipe leaves neither of them locked.
    startCell->Locked = true;
    endCell->Locked = true;
    _boardManager->ProcessSwap(start, end);
}

void InputReader::OnTapPerformed() {
    if (!_boardManager || !_boardManager->BoardInitialized()) return;
    if (InTutorial() && !_tutorialCanTap) return;
    if (!IsTap(_startClick, PointerWorld())) return;
    const Cell cell = WorldToCell(_startClick);
    if (!Accepted(cell)) return;
    if (!_boardManager->Board().FindCell(cell)) return;
    _boardManager->ProcessActivation(cell);
    EventManager::Get<GameEvent::OnTutorialAction>().Invoke(WaitForAction::TapGem);
}

}  // namespace Velmora::Match3

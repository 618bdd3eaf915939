/*
 * Performs the gestures of a lesson with simulated touches. Each Update passes a chain of gates:
 * the pause after the last gesture, the lesson and its text, the board, the reader and the
 * accepted cells. When all are open it sends at most one gesture and starts the pause again, so a
 * step that is still waiting gets another try later.
 */
#include "client/games/match3/tutorial/match3_tutorial_player.hpp"

#include "client/games/match3/camera_manager.hpp"
#include "client/games/match3/input_reader.hpp"
#include "client/games/match3/match3_manager.hpp"
#include "client/games/match3/tutorial/match3_game_tutorial.hpp"
#include "client/tutorials/engine/tutorial_probe.hpp"
#include "engine/core/game_object.hpp"
#include "engine/input/touch_blocker.hpp"

namespace Velmora::Match3 {

void Match3TutorialPlayer::AttachToRunningGame() {
    Match3Manager* manager = Match3Manager::Instance();
    if (!manager || manager->GetGameObject().GetComponent<Match3TutorialPlayer>()) return;
    manager->GetGameObject().AddComponent<Match3TutorialPlayer>();
}

void Match3TutorialPlayer::Update() {
    // After a gesture the next 20 updates end here, so the earliest new one comes on the 21st.
    if (wait_ > 0) {
        --wait_;
        return;
    }
    // The cast gives null when another kind of tutorial is running, which leaves step null as
    // well.
    const auto* tutorial = dynamic_cast<const Match3GameTutorial*>(TutorialProbe::Running());
    const GameTutorialStep* step = tutorial ? tutorial->CurrentStep() : nullptr;
    Match3Manager* manager = Match3Manager::Instance();
    // Like a player, it reads the lesson to its end first.
    if (tutorial && tutorial->IsTyping()) return;
    if (!step || !manager || !manager->BoardInitialized() || !manager->Camera()) return;
    Engine::GameObject* root = manager->GetGameObject().Parent();
    InputReader* reader = root ? root->GetComponentInChildren<InputReader>() : nullptr;
    // A swipe spans several frames, so a new gesture has to wait until the injector has finished
    // the last one.
    if (!reader || !reader->InputsActive() || Engine::TouchBlocker::IsBlocked() ||
        !injector_.IsIdle())
        return;
    const std::vector<Cell>& cells = reader->TutorialAcceptedCells();
    Match3Board& board = manager->Board();
    if (cells.empty() || board.CurrentSwapState() != SwapState::None) return;
    // A single cell that cannot move yet holds back taps as well as swipes.
    for (Cell cell : cells) {
        const BoardCell* boardCell = board.FindCell(cell);
        if (!boardCell || !boardCell->CanBeMoved()) return;
    }
    const Engine::Camera& camera = manager->Camera()->BoardCamera();
    const Engine::Vector2 from = cells[0].Centre();
    if (step->waitingForAction == WaitForAction::SwapGem && cells.size() >= 2) {
        const Engine::Vector2 to = cells[1].Centre();
        injector_.SwipeWorld(camera, {from.x, from.y, 0.0f}, {to.x, to.y, 0.0f}, kSwipeFrames);
        wait_ = kFramesBetweenGestures;
    } else if (step->waitingForAction == WaitForAction::TapGem && reader->TutorialCanTap()) {
        injector_.TapWorld(camera, {from.x, from.y, 0.0f});
        wait_ = kFramesBetweenGestures;
    }
}

}  // namespace Velmora::Match3

/*
 * Works through the solitaire lessons by queuing touches for whatever the current step waits for.
 * Update checks each frame that the lesson, the manager and the input are ready, then makes at
 * most one gesture: a card drag, a tap on the stock or a press of the hint button. The manager and
 * its board are only read, and the cards move through the ordinary input path.
 */
#include "client/games/solitaire/tutorial/solitaire_tutorial_player.hpp"

#include "client/games/solitaire/card.hpp"
#include "client/games/solitaire/solitaire_bot.hpp"
#include "client/games/solitaire/solitaire_manager.hpp"
#include "client/games/solitaire/tutorial/solitaire_game_tutorial.hpp"
#include "client/tutorials/engine/tutorial_probe.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/input/touch_blocker.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Solitaire {

void SolitaireTutorialPlayer::AttachToRunningGame() {
    SolitaireManager* manager = SolitaireManager::Instance();
    // The player lives on the manager's object, so finding the component there is enough to make a
    // second call harmless.
    if (!manager || manager->GetGameObject().GetComponent<SolitaireTutorialPlayer>()) return;
    manager->GetGameObject().AddComponent<SolitaireTutorialPlayer>();
}

// Needs a live manager, which Update has checked. True means a swipe was queued, not that the card
// has landed.
bool SolitaireTutorialPlayer::MoveUsableCard(const SolitaireBot& aim) {
    const SolitaireManager& manager = *SolitaireManager::Instance();
    const SolitaireGame& game = manager.Game();
    const SolitaireBoard& board = game.Board();
    for (int pile = 0; pile < board.PileCount(); ++pile) {
        // Bottom-up: the deepest usable card carries its run.
        for (int card : board.Pile(pile).cards) {
            const CardState& state = board.Card(card);
            if (!state.isUsable || !state.isFaceUp) continue;
            // A negative answer means this card has nowhere to go, so the search moves on to the
            // next usable one.
            const int target = game.FindValidMove(card);
            if (target < 0) continue;
            injector_.Swipe(aim.CardPoint(card), aim.PilePoint(target), SolitaireBot::kDragFrames);
            return true;
        }
    }
    return false;
}

void SolitaireTutorialPlayer::Update() {
    // The cast gives null when another game's tutorial is running, and then no step is found and
    // nothing is touched.
    const auto* tutorial = dynamic_cast<const SolitaireGameTutorial*>(TutorialProbe::Running());
    const GameTutorialStep* step = tutorial ? tutorial->CurrentStep() : nullptr;
    SolitaireManager* manager = SolitaireManager::Instance();
    // Like a player, it reads the lesson to its end first.
    if (tutorial && tutorial->IsTyping()) return;
    // Every condition must hold before a new gesture. An injector that is still busy means the
    // previous drag is under way, and a second gesture would mix with it.
    if (!step || !manager || !manager->IsReady() || Card::CardAlreadyDragged ||
        Engine::TouchBlocker::IsBlocked() || !injector_.IsIdle() ||
        Engine::Time::UnscaledTime() < nextAt_)
        return;
    // The scene's bot waits for the clock, which never runs in a tutorial: only its aim is used.
    SolitaireBot* aim = SolitaireBot::AttachToRunningGame();
    if (!aim) return;
    const SolitaireBoard& board = manager->Game().Board();
    bool acted = false;
    switch (step->waitingForAction) {
        case WaitForAction::MoveCard:
            acted = MoveUsableCard(*aim);
            break;
        case WaitForAction::DrawStockPile:
            // An empty stock has no top card and gives a negative number, so there is nothing to
            // aim at and no tap is made.
            if (manager->CanDraw() && board.GetTopCard(board.StockPile()) >= 0) {
                injector_.Tap(aim->CardPoint(board.GetTopCard(board.StockPile())));
                acted = true;
            }
            break;
        case WaitForAction::Hint:
            if (Engine::Button* hint = manager->HintButton(); hint && hint->IsInteractable()) {
                const auto* rect = hint->GetGameObject().GetComponent<Engine::RectTransform>();
                const Engine::Rect local = rect->LocalRect();
                // The centre is found from the local rectangle, whatever its origin. A 300 by 110
                // button starting at (-150, -55) gets the offset (0, 0), one starting at (0, 0)
                // gets (150, 55).
                injector_.Tap(Engine::UiSystem::Main().CanvasToScreen(
                    *rect,
                    rect->CanvasPosition() + Engine::Vector2{local.x + local.width * 0.5f,
                                                             local.y + local.height * 0.5f}));
                acted = true;
            }
            break;
        default:
            break;
    }
    // The pause follows only a real gesture: one at 10.0 s allows the next at 10.5 s. When nothing
    // could be done, the next frame tries again.
    if (acted) nextAt_ = Engine::Time::UnscaledTime() + kSpacingSeconds;
}

}  // namespace Velmora::Solitaire

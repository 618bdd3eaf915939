/*
 * Plays a running game by injecting taps and swipes at screen positions instead of calling the
 * game's moves. When CanAct allows, Update first settles the previous action with ConfirmPending,
 * then asks the planner for the next one, performs it and keeps it as pending. An action's outcome
 * is therefore judged only when the next one is due, by comparing the board with what was
 * intended.
 */
#include "client/games/solitaire/solitaire_bot.hpp"

#include "client/core/events/game_event_subscription.hpp"
#include "client/games/solitaire/card.hpp"
#include "client/games/solitaire/pile.hpp"
#include "client/games/solitaire/solitaire_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Solitaire {

using Engine::Vector2;

namespace {

// How far below a card's top edge to aim: inside the strip a cascade leaves visible.
constexpr float kStripAim = 22.0f;

}  // namespace

SolitaireBot* SolitaireBot::AttachToRunningGame() {
    SolitaireManager* manager = SolitaireManager::Instance();
    if (!manager) return nullptr;
    Engine::GameObject* root = manager->GetGameObject().Parent();
    if (!root) return nullptr;
    // Repeated calls return the same bot, so two never play one game at once.
    if (auto* existing = root->GetComponentInChildren<SolitaireBot>()) return existing;
    Engine::GameObject& object = Engine::GameObject::Create("SolitaireBot", root);
    SolitaireBot& bot = object.AddComponent<SolitaireBot>();
    bot.SetManager(manager);
    return &bot;
}

Vector2 SolitaireBot::CardPoint(int card) const {
    const Card* c = manager_->CardAt(card);
    const SolitaireBoard& board = manager_->Game().Board();
    Vector2 at = c->BoardPosition();
    const int pile = board.Card(card).pile;
    // The pile check comes first because a detached card has pile -1, which must not be used to
    // look up a pile below.
    const bool covered = pile >= 0 && !board.IsOnTop(card);
    // The centre of a covered cascade card lies under its neighbour, so the aim moves up to the
    // visible strip. For a card 200 units high that is 100 - 22 = 78 above the centre.
    if (covered && board.Pile(pile).arrangement == CardArrangement::Waterfall)
        at.y += SolitaireManager::kCardSize.y * 0.5f - kStripAim;
    Engine::RectTransform& rect = *manager_->Board();
    return Engine::UiSystem::Main().CanvasToScreen(rect, rect.CanvasPosition() + at);
}

Vector2 SolitaireBot::PilePoint(int pile) const {
    const SolitaireBoard& board = manager_->Game().Board();
    const int top = board.GetTopCard(pile);
    if (top >= 0) return CardPoint(top);
    Engine::RectTransform& rect = *manager_->Board();
    return Engine::UiSystem::Main().CanvasToScreen(
        rect, rect.CanvasPosition() + manager_->PileBoardPosition(pile));
}

void SolitaireBot::Awake() {
    SubscribeWhileEnabled<GameEvent::OnStartTimer>(this, &SolitaireBot::OnStartTimer);
    SubscribeWhileEnabled<GameEvent::OnEndGame>(this, &SolitaireBot::OnEndGame);
}

bool SolitaireBot::CanAct() const {
    if (!manager_ || !manager_->IsReady() || manager_->IsWinning()) return false;
    if (waitForClock_ && !clockRunning_) return false;
    // Waits out any drag, including one by the player, and any gesture still being injected, so
    // two gestures never mix.
    if (Card::CardAlreadyDragged || !injector_.IsIdle()) return false;
    return Engine::Time::UnscaledTime() >= nextActionAt_;
}

// A move counts once its card lies on the intended pile, a refill once the counter has risen; a
// draw is taken as done. A refused gesture is dropped unrecorded, and the planner chooses afresh.
void SolitaireBot::ConfirmPending() {
    const SolitaireBoard& board = manager_->Game().Board();
    const bool done =
        (pending_.kind == BotAction::Kind::Move &&
         board.Card(pending_.card).pile == pending_.pile) ||
        (pending_.kind == BotAction::Kind::Refill && manager_->RefillCount() > pendingRefills_) ||
        pending_.kind == BotAction::Kind::Draw;
    if (done) planner_.Record(pending_);
    pending_ = {};
}

void SolitaireBot::Update() {
    if (!CanAct()) return;
    if (pending_.kind != BotAction::Kind::Wait) ConfirmPending();
    const BotAction action = planner_.Choose(manager_->Game());
    // Returns before the delay is set, so the planner is asked again on the next update.
    if (action.kind == BotAction::Kind::Wait) return;
    Perform(action);
    pending_ = action;
    // Relies on the injected tap taking effect later: a refill done inside Perform would already
    // be in this count and never be confirmed.
    pendingRefills_ = manager_->RefillCount();
    ++actions_;
    nextActionAt_ = Engine::Time::UnscaledTime() + kActionSpacingSeconds;
}

void SolitaireBot::Perform(const BotAction& action) {
    const SolitaireBoard& board = manager_->Game().Board();
    switch (action.kind) {
        case BotAction::Kind::Draw:
            // Needs a card on the stock, since GetTopCard gives -1 for an empty pile.
            injector_.Tap(CardPoint(board.GetTopCard(board.StockPile())));
            break;
        case BotAction::Kind::Refill:
            // With the stock empty, PilePoint falls back to the pile's own area, where a click
            // refills.
            injector_.Tap(PilePoint(board.StockPile()));
            break;
        case BotAction::Kind::Move:
            injector_.Swipe(CardPoint(action.card), PilePoint(action.pile), kDragFrames);
            break;
        case BotAction::Kind::Wait:
            break;
    }
}

}  // namespace Velmora::Solitaire

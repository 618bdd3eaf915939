/*
 * Turns pointer events on a card into drags, draws and move requests, while the suit, pile and
 * facing are read from the manager's board each time. A drag begins on one card, which collects
 * the cards below it; each then chases the pointer in its own Update. A drop on a suitable card
 * asks the manager for the move and clears the dragging flags, and the end of the drag sends back
 * the cards whose flag is still set. Bind must run first, since nearly everything goes through
 * manager_.
 */
#include "client/games/solitaire/card.hpp"

#include <algorithm>
#include <cmath>

#include "client/games/solitaire/card_visual.hpp"
#include "client/games/solitaire/pile.hpp"
#include "client/games/solitaire/solitaire_manager.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace Velmora::Solitaire {

using Engine::Vector2;

bool Card::CardAlreadyDragged = false;

void Card::Bind(SolitaireManager& manager, int index, Engine::Image& cardImage) {
    manager_ = &manager;
    index_ = index;
    _cardImage = &cardImage;
    const CardState& state = manager.Game().Board().Card(index);
    GetGameObject().SetName(std::string("Card_") + SuitName(state.suit) + "_" +
                            TypeName(state.type));
}

Suits Card::Suit() const {
    return manager_->Game().Board().Card(index_).suit;
}
Types Card::Type() const {
    return manager_->Game().Board().Card(index_).type;
}

Engine::RectTransform* Card::Rect() const {
    return GetGameObject().GetComponent<Engine::RectTransform>();
}

Pile* Card::CurrentPile() const {
    const int pile = manager_->Game().Board().Card(index_).pile;
    // A negative pile number in the model means the card is in no pile.
    return pile < 0 ? nullptr : manager_->PileAt(pile);
}

bool Card::IsFaceUp() const {
    return manager_->Game().Board().Card(index_).isFaceUp;
}
bool Card::IsMoveable() const {
    return manager_->Game().Board().IsMoveable(index_);
}

void Card::PlaceAt(Vector2 boardPosition) {
    Rect()->SetAnchoredPosition(boardPosition);
}
Vector2 Card::BoardPosition() const {
    return Rect()->AnchoredPosition();
}

void Card::BringToFront() {
    GetGameObject().SetAsLastSibling();
    if (_cardVisual) _cardVisual->SetIndex(98);
}

Vector2 Card::PointerOnBoard(Vector2 screen) const {
    Engine::RectTransform* board = manager_->Board();
    const Engine::UiSystem& ui = Engine::UiSystem::Main();
    // Subtracting the board's own position gives the coordinates that PlaceAt expects.
    return ui.ScreenToCanvas(*board, screen) - board->CanvasPosition();
}

void Card::BeginFollowing() {
    IsDraggingFlag = true;
    // The dragged card lies under the pointer, so it must stop catching raycasts for the card
    // beneath to receive the drop. StopInteraction turns this back on.
    _cardImage->SetRaycastTarget(false);
    _startPosition = BoardPosition();
    _oldSort = GetGameObject().SiblingIndex();
    GetGameObject().SetAsLastSibling();
    if (_cardVisual) _cardVisual->BeginDrag();
}

void Card::SetDragged(int index) {
    // Each following card hangs one more step below the pointer; the card that began the drag
    // keeps a zero offset.
    _offset = {0.0f, -kDragTrail * SolitaireManager::kPixelsPerUnit * static_cast<float>(index)};
    BeginFollowing();
}

void Card::StopInteraction() {
    _offset = {};
    _cardImage->SetRaycastTarget(true);
}

void Card::SetUndragged() {
    IsDraggingFlag = false;
    PlaceAt(_startPosition);
    GetGameObject().SetSiblingIndex(_oldSort);
    if (_cardVisual) _cardVisual->GetGameObject().SetSiblingIndex(_oldSort);
}

void Card::Update() {
    if (!IsDraggingFlag) return;
    pointer_ = Engine::InputSystem::Main().PointerPosition();
    const float dt = Engine::Time::DeltaTime();
    if (dt <= 0.0f) return;
    const Vector2 target = PointerOnBoard(pointer_) + _offset;
    const Vector2 here = BoardPosition();
    const Vector2 toTarget = target - here;
    const float distance = toTarget.Length();
    if (distance <= 0.0f) return;
    // The cap of distance / dt prevents overshoot: 10 units away with dt 0.02 allows at most 500
    // units per second, a step of exactly 10. Both divisors were checked above.
    const float speed = std::min(_movementSpeed * SolitaireManager::kPixelsPerUnit, distance / dt);
    PlaceAt(here + toTarget * (speed * dt / distance));
}

void Card::OnDestroy() {
    // The flag is shared by all cards, so if a card destroyed in mid-drag left it set, no later
    // drag could begin.
    if (IsDraggingFlag) CardAlreadyDragged = false;
}

void Card::OnPointerDown(Engine::PointerEventData&) {
    if (_cardVisual) _cardVisual->BeginSelect();
}

void Card::OnPointerUp(Engine::PointerEventData&) {
    if (_cardVisual) _cardVisual->StopSelect();
}

void Card::OnPointerClick(Engine::PointerEventData&) {
    if (manager_->IsWinning()) return;
    const SolitaireBoard& board = manager_->Game().Board();
    const CardState& state = board.Card(index_);
    const double now = Engine::Time::GameTime();
    // A face-down top card of the stock draws on a single click. Elsewhere a second click within
    // 0.4 seconds requests a move without naming a pile; _lastClick starts far in the past so that
    // the first click cannot count as a second.
    if (state.pile == board.StockPile() && board.IsOnTop(index_) && !state.isFaceUp) {
        manager_->DrawCard();
    } else if (now - _lastClick < kDoubleClickSeconds && IsMoveable()) {
        manager_->MoveCard(this, nullptr);
    }
    _lastClick = now;
}

void Card::OnBeginDrag(Engine::PointerEventData&) {
    if (!IsMoveable() || !manager_->IsReady() || manager_->IsWinning() || CardAlreadyDragged)
        return;
    CardAlreadyDragged = true;
    BeginFollowing();
    _draggedCards.clear();
    const SolitaireBoard& board = manager_->Game().Board();
    for (int card : board.GetCardsBelow(board.Card(index_).pile, index_))
        _draggedCards.push_back(manager_->CardAt(card));
    // Index 0 is skipped because the card that began the drag is already following.
    for (std::size_t i = 1; i < _draggedCards.size(); ++i)
        _draggedCards[i]->SetDragged(static_cast<int>(i));
}

// Update does the following, so a card keeps catching up even while the pointer rests.
void Card::OnDrag(Engine::PointerEventData&) {}

void Card::OnEndDrag(Engine::PointerEventData&) {
    // An empty list means that OnBeginDrag refused, so the shared flag may belong to another
    // card's drag and must be left alone.
    if (_draggedCards.empty()) return;
    CardAlreadyDragged = false;
    for (Card* card : _draggedCards) {
        card->StopInteraction();
        if (card->IsDraggingFlag) card->SetUndragged();
    }
    _draggedCards.clear();
    manager_->SyncAfterDrag();
}

void Card::OnDrop(Engine::PointerEventData& data) {
    Card* dragged = data.pointerDrag ? data.pointerDrag->GetComponent<Card>() : nullptr;
    if (!dragged || dragged == this || !dragged->IsDraggingFlag) return;
    Pile* pile = CurrentPile();
    if (!pile) return;
    const SolitaireBoard& board = manager_->Game().Board();
    if (!board.CanAddCard(pile->Index(), dragged->Index()) || !IsFaceUp() || !dragged->IsFaceUp())
        return;
    manager_->MoveCard(dragged, pile);
    // Clearing the flags after the move keeps OnEndDrag from returning these cards to their old
    // places; this relies on the drop arriving before the end of the drag.
    dragged->IsDraggingFlag = false;
    for (Card* card : dragged->_draggedCards) card->IsDraggingFlag = false;
}

}  // namespace Velmora::Solitaire

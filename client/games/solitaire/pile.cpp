/*
 * Turns pointer events on a pile's area into manager calls: an accepted drop becomes a move to
 * this pile, a click on the stock a refill request.
 */
#include "client/games/solitaire/pile.hpp"

#include "client/games/solitaire/card.hpp"
#include "client/games/solitaire/solitaire_manager.hpp"
#include "engine/core/game_object.hpp"

namespace Velmora::Solitaire {

void Pile::OnDrop(Engine::PointerEventData& data) {
    Card* dragged = data.pointerDrag ? data.pointerDrag->GetComponent<Card>() : nullptr;
    if (!dragged || !dragged->IsDraggingFlag) return;
    const SolitaireBoard& board = manager_->Game().Board();
    if (board.Pile(index_).type == PileType::Stock) return;
    if (!board.CanAddCard(index_, dragged->Index()) || !dragged->IsFaceUp()) return;
    dragged->IsDraggingFlag = false;
    manager_->MoveCard(dragged, this);
    for (Card* card : dragged->DraggedCards()) card->IsDraggingFlag = false;
}

void Pile::OnPointerClick(Engine::PointerEventData& data) {
    // The second click of a double click carries a higher count, so it does not ask for another
    // refill.
    if (data.clickCount != 1) return;
    if (manager_->Game().Board().Pile(index_).type != PileType::Stock) return;
    manager_->RefillStock();
}

}  // namespace Velmora::Solitaire

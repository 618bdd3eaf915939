#pragma once

#include <span>
#include <vector>

#include "client/games/solitaire/model/board_event.hpp"
#include "client/games/solitaire/model/card_identity.hpp"
#include "client/games/solitaire/model/pile_kinds.hpp"
#include "engine/math/vector.hpp"

namespace Velmora::Solitaire {

// One playing card's state. Cards are named by their index in the board's card list.
struct CardState {
    Suits suit = Suits::Spade;
    Types type = Types::Ace;
    bool isFaceUp = true;
    bool isUsable = true;
    bool foundationChecked = false;  // its first arrival on a foundation has scored
    int pile = -1;                   // the pile that holds it, -1 while detached
    Engine::Vector3 position;        // logical place; the visual glides after it
};

struct PileState {
    PileType type = PileType::Tableau;
    CardArrangement arrangement = CardArrangement::Waterfall;
    Engine::Vector3 position;
    std::vector<int> cards;          // index 0 at the bottom, the last on top
    bool foundationChecked = false;  // this foundation's completion has scored
    bool columnChecked = false;      // this column's first emptying has scored
};

// Cards, piles and the rules that tie them: which pile accepts which card, what can be
// moved, where cards lie. A card is in at most one pile and its `pile` names it.
// Changes append BoardEvents in the order they happen.
class SolitaireBoard {
  public:
    // A board of one stock, one waste, then the foundations and the columns in list order.
    explicit SolitaireBoard(int foundationCount = 4, int tableauCount = 7);

    // Cards in creation order: the full deck is Spade Ace … Spade King, Club, Heart, Diamond.
    void CreateFullDeck();
    void CreateDeck(std::span<const DeckTuple> deck);
    int AddCardToDeck(Suits suit, Types type);
    void ClearDeck();

    int StockPile() const { return stockPile_; }
    int WastePile() const { return wastePile_; }
    const std::vector<int>& FoundationPiles() const { return foundationPiles_; }
    const std::vector<int>& TableauPiles() const { return tableauPiles_; }

    int CardCount() const { return static_cast<int>(cards_.size()); }
    int PileCount() const { return static_cast<int>(piles_.size()); }
    const CardState& Card(int card) const { return cards_.at(card); }
    CardState& Card(int card) { return cards_.at(card); }
    const PileState& Pile(int pile) const { return piles_.at(pile); }
    PileState& Pile(int pile) { return piles_.at(pile); }
    // The card list in its current order; the shuffle permutes it.
    std::vector<int>& CardOrder() { return cardOrder_; }
    const std::vector<int>& CardOrder() const { return cardOrder_; }
    int FindCard(Suits suit, Types type) const;

    void SetPilePosition(int pile, Engine::Vector3 position);

    // The acceptance rule.
    bool CanAddCard(int pile, int card) const;

    int GetTopCard(int pile) const;     // -1 when empty
    int GetBottomCard(int pile) const;  // -1 when empty
    // The face-up cards from the top down, stopping at the first face-down one.
    std::vector<int> GetMovableStack(int pile) const;
    // The card and every card above it, bottom-up; empty when the card is not in the pile.
    std::vector<int> GetCardsBelow(int pile, int card) const;
    bool HasFaceDownCardBeneath(int pile, int card) const;
    bool HasFaceUpCards(int pile) const;
    bool AllCardsFlipped(int pile) const;
    bool WouldBeEmptyAfterMoving(int pile, const std::vector<int>& movableCards) const;
    int GetTopFaceUpCard(int pile) const;
    bool HasCards(int pile) const { return !Pile(pile).cards.empty(); }
    int IndexInPile(int card) const;

    bool IsMoveable(int card) const;
    bool IsOnTop(int card) const;
    bool IsDrawable(int card) const;

    // Detaches the card from its pile, appends it here, lays it out and scores a
    // foundation's completion once.
    void AddCard(int pile, int card);
    void AddCards(int pile, const std::vector<int>& cards);
    void RemoveCard(int pile, int card);
    void RemoveCards(int pile, const std::vector<int>& cards);
    // Empties the pile; the scored flags stay.
    void ResetPile(int pile);
    void UpdateCardPosition(int pile, int card);

    // Turns the card to the given side; records a flip only when the side changes.
    void SetFaceUp(int card, bool faceUp);

    // Every card is in exactly one pile's list, at most once, and names that pile
    // (detached cards name none). Tests and fuzzing check this after every operation.
    bool IsConsistent() const;

    void Emit(BoardEvent event) { events_.push_back(event); }
    void EmitScore(ScoreEntry entry, int card, int pile) {
        Emit({BoardEvent::Kind::Score, card, pile, entry});
    }
    const std::vector<BoardEvent>& Events() const { return events_; }
    std::vector<BoardEvent> TakeEvents();

  private:
    int AddPile(PileType type, CardArrangement arrangement);
    void UpdateTopThree(int pile);

    std::vector<CardState> cards_;
    std::vector<int> cardOrder_;
    std::vector<PileState> piles_;
    int stockPile_ = -1;
    int wastePile_ = -1;
    std::vector<int> foundationPiles_;
    std::vector<int> tableauPiles_;
    std::vector<BoardEvent> events_;
};

}  // namespace Velmora::Solitaire

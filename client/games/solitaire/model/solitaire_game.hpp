#pragma once

#include <optional>
#include <span>
#include <vector>

#include "client/games/solitaire/model/solitaire_board.hpp"

namespace Velmora::Engine {
class RandomGenerator;
}

namespace Velmora::Solitaire {

struct Hint {
    int card = -1;
    int pile = -1;
    friend bool operator==(const Hint&, const Hint&) = default;
};

// The rules of one draw-one game over a board: the deal, moves, the stock and its
// refills, hints, the automatic finish and the blocked-game end, with the flags that
// gate them. Timing is the caller's: each timed sequence is offered step by step (the
// scene waits between steps) and as one call (tests, tools, the bot's look-ahead).
class SolitaireGame {
  public:
    struct Options {
        int foundationCount = 4;
        int tableauCount = 7;
        int stockShuffleWithoutMalus = 3;  // refills that cost nothing
    };

    SolitaireGame();
    explicit SolitaireGame(Options options);

    SolitaireBoard& Board() { return board_; }
    const SolitaireBoard& Board() const { return board_; }
    const Options& GetOptions() const { return options_; }

    // The deck: the full one in suit then rank order, or a forced list.
    void CreateFullDeck() { board_.CreateFullDeck(); }
    void CreateDeck(std::span<const DeckTuple> deck) { board_.CreateDeck(deck); }

    // The deal, step by step: BeginDeal; (wait); ShuffleAndStock; DealStep until it
    // returns false (wait between steps); EndDeal.
    void BeginDeal();
    // Empties every pile, puts every card back face down and detached, shuffles the card
    // list with `random` (none: keep the list order), then stacks it on the stock, the
    // last card on top. The shuffle is Fisher-Yates from the end: n - 1 draws for n cards.
    void ShuffleAndStock(Engine::RandomGenerator* random);
    // Deals the next card to its column; false once every column is dealt.
    bool DealStep();
    void EndDeal();
    // All of the above at once.
    void Deal(Engine::RandomGenerator* random);

    // Moves the card and every card above it. With pile < 0 the destination is
    // FindValidMove's. Refused (false) before the deal is ready, during a refill, for an
    // immovable card, or where the pile does not accept it. Checks for a win, then for a
    // blocked game.
    bool MoveCard(int card, int pile = -1);
    // First foundation that accepts, else first column; -1 for none.
    int FindValidMove(int card) const;
    int CheckPilesForMove(const std::vector<int>& piles, int card) const;
    bool CanPlaceOnFoundation(int card) const;

    // Turns the stock's top card onto the waste. Ignored unless ready and drawing is
    // allowed, and during a refill.
    bool DrawCard();
    bool CanDraw() const;

    // The refill, step by step: BeginRefill counts it (a malus beyond the free ones)
    // and turns every waste card face down; RefillStep moves the waste's top card to the
    // stock until it returns false. Ignored before the deal is ready, during a refill,
    // during the finish and once the game is blocked or over.
    bool BeginRefill();
    bool RefillStep();
    bool Refill();
    bool CanRefill() const;

    // The first movable card with a destination: columns last to first, cards bottom-up;
    // then the waste's top card; then (stock top card, waste) for a draw.
    std::optional<Hint> FindHint() const;
    // Finds a hint and charges it; nothing found costs nothing.
    std::optional<Hint> ShowHint();

    // Stock and waste empty, every column card face up.
    bool IsWinPosition() const;
    // The finish, step by step: StartFinish, then FinishMoveFromColumn for each column
    // of each pass while any column holds cards; a pass that moves nothing ends it.
    void StartFinish();
    bool FinishMoveFromColumn(int column);
    bool ColumnsHaveCards() const;
    // The whole finish; true when every column emptied.
    bool RunFinish();

    // Every card unusable, drawing forbidden.
    void DesactivateCards();
    // Only the listed cards usable, drawing forbidden.
    void DesactivateCards(std::span<const DeckTuple> cardsToKeep);
    void ActivateCards();
    // The match is over: cards frozen, no draw, refill or hint any more.
    void EndGame();
    bool HasEnded() const { return hasEnded_; }
    void ToggleDrawPile(bool state) { canDraw_ = state; }

    // Back to a fresh game over the same piles: every flag, counter and pile's one-time
    // flag cleared, the piles emptied. The deck is recreated by the caller.
    void ResetGame();

    bool IsReady() const { return isReady_; }
    bool IsWinning() const { return isWinning_; }
    bool IsRefilling() const { return isRefilling_; }
    bool NoMoreMoves() const { return noMoreMoves_; }
    bool IsDrawAllowed() const { return canDraw_; }
    int RefillCount() const { return refillStockCounter_; }
    // When set, moves do not run the win and blocked checks (the bot's look-ahead).
    void SetChecksAfterMove(bool enabled) { checksAfterMove_ = enabled; }

  private:
    void AfterMove();
    std::optional<Hint> HintFromPile(int pile, int card) const;

    Options options_;
    SolitaireBoard board_;
    int dealColumn_ = 0;
    int dealRow_ = 0;
    int refillStockCounter_ = 0;
    bool isReady_ = false;
    bool isWinning_ = false;
    bool isRefilling_ = false;
    bool canDraw_ = true;
    bool noMoreMoves_ = false;
    bool hasEnded_ = false;
    bool checksAfterMove_ = true;
};

}  // namespace Velmora::Solitaire

/*
 * Runs a match on top of the board: dealing, moving, drawing, refilling the stock, hints and the
 * automatic finish. A deck must exist before Deal, and moves, draws, refills and hints are refused
 * until EndDeal marks the game ready. Deals and refills can be advanced one card at a time through
 * their Begin and Step methods, or run at once by Deal and Refill. A successful move ends in
 * AfterMove, which starts the finish or reports a blocked position. Results reach the outside as
 * events in the board's queue.
 */
#include "client/games/solitaire/model/solitaire_game.hpp"

#include <algorithm>

#include "client/games/solitaire/model/move_checks.hpp"
#include "engine/random/random_generator.hpp"

namespace Velmora::Solitaire {

using Kind = BoardEvent::Kind;

SolitaireGame::SolitaireGame() : SolitaireGame(Options{}) {}

SolitaireGame::SolitaireGame(Options options)
    : options_(options), board_(options.foundationCount, options.tableauCount) {}

void SolitaireGame::BeginDeal() {
    isReady_ = false;
    dealColumn_ = 0;
    dealRow_ = 0;
}

// Gathers every card face down in the stock. A null generator skips the shuffle and keeps the
// current card order, which is how a fixed deck is dealt as listed.
void SolitaireGame::ShuffleAndStock(Engine::RandomGenerator* random) {
    for (int pile = 0; pile < board_.PileCount(); ++pile) board_.ResetPile(pile);
    const Engine::Vector3 stockPosition = board_.Pile(board_.StockPile()).position;
    for (int card = 0; card < board_.CardCount(); ++card) {
        board_.Card(card).position = stockPosition;
        board_.SetFaceUp(card, false);
    }
    std::vector<int>& order = board_.CardOrder();
    if (random) {
        // Each round swaps a randomly picked card into slot n - 1 and then leaves that slot alone;
        // j must stay below n. The shuffle starts from the current order, so a seed repeats a deal
        // only from the same starting order.
        for (int n = static_cast<int>(order.size()); n >= 2; --n) {
            const int j = random->RangeInt(0, n);
            std::swap(order[n - 1], order[j]);
        }
    }
    // The last card of the order ends up on top of the stock and is dealt first.
    board_.AddCards(board_.StockPile(), order);
}

bool SolitaireGame::DealStep() {
    const auto& columns = board_.TableauPiles();
    if (dealColumn_ >= static_cast<int>(columns.size())) return false;
    const int top = board_.GetTopCard(board_.StockPile());
    if (top < 0) {
        // Moving the column counter past the end makes later calls stop too when a short deck runs
        // out.
        dealColumn_ = static_cast<int>(columns.size());
        return false;
    }
    board_.AddCard(columns[dealColumn_], top);
    // Row and column are equal only at a column's last card. Column index 2 receives rows 0, 1 and
    // 2, and just the third card is turned up.
    if (dealRow_ == dealColumn_) board_.SetFaceUp(top, true);
    if (++dealRow_ > dealColumn_) {
        ++dealColumn_;
        dealRow_ = 0;
    }
    return true;
}

void SolitaireGame::EndDeal() {
    isReady_ = true;
}

void SolitaireGame::Deal(Engine::RandomGenerator* random) {
    BeginDeal();
    ShuffleAndStock(random);
    while (DealStep()) {
    }
    EndDeal();
}

int SolitaireGame::CheckPilesForMove(const std::vector<int>& piles, int card) const {
    for (int pile : piles)
        if (board_.CanAddCard(pile, card)) return pile;
    return -1;
}

// Foundations are tried before columns, and within each group the first accepting pile in list
// order wins.
int SolitaireGame::FindValidMove(int card) const {
    const int foundation = CheckPilesForMove(board_.FoundationPiles(), card);
    return foundation >= 0 ? foundation : CheckPilesForMove(board_.TableauPiles(), card);
}

bool SolitaireGame::CanPlaceOnFoundation(int card) const {
    return CheckPilesForMove(board_.FoundationPiles(), card) >= 0;
}

// A negative pile asks for an automatic destination. Every refusal comes before the first change,
// so a false result leaves the board and its events untouched.
bool SolitaireGame::MoveCard(int card, int pile) {
    if (!isReady_ || isRefilling_ || !board_.IsMoveable(card)) return false;
    if (pile < 0) pile = FindValidMove(card);
    if (pile < 0 || pile == board_.Card(card).pile || !board_.CanAddCard(pile, card)) return false;

    // The source must be read now, because placing the card overwrites its pile.
    const int source = board_.Card(card).pile;
    if (board_.IsOnTop(card)) {
        board_.AddCard(pile, card);
    } else {
        // The run is taken from the card upwards and appended in that order, so it keeps its
        // sequence on the new pile.
        const std::vector<int> run = board_.GetCardsBelow(source, card);
        board_.RemoveCards(source, run);
        board_.AddCards(pile, run);
    }
    board_.Emit({Kind::Wave, -1, pile});

    const PileType sourceType = board_.Pile(source).type;
    if (sourceType == PileType::Waste) {
        board_.EmitScore(ScoreEntry::RemoveCardFromStock, -1, source);
        board_.Emit({Kind::LeftWaste, card, source});
    }
    CardState& moved = board_.Card(card);
    // The flag belongs to the card, so one that leaves a foundation and returns scores only the
    // first time.
    if (board_.Pile(pile).type == PileType::Foundation && !moved.foundationChecked) {
        moved.foundationChecked = true;
        board_.EmitScore(ScoreEntry::AddCardToFoundation, -1, pile);
        board_.Emit({Kind::FirstOnFoundation, card, pile});
    }
    if (sourceType == PileType::Tableau) {
        const int newTop = board_.GetTopCard(source);
        // Only a face-down card exposed by the move is turned and scored; moving part of a face-up
        // run reveals nothing.
        if (newTop >= 0 && !board_.Card(newTop).isFaceUp) {
            board_.SetFaceUp(newTop, true);
            board_.EmitScore(ScoreEntry::RevealCard, newTop, source);
            board_.Emit({Kind::CardRevealed, newTop, source});
        }
        PileState& column = board_.Pile(source);
        // A column scores its first emptying only, however often it is filled and cleared again.
        if (column.cards.empty() && !column.columnChecked) {
            column.columnChecked = true;
            board_.EmitScore(ScoreEntry::RevealColumn, -1, source);
            board_.Emit({Kind::ColumnFirstEmptied, -1, source});
        }
    }
    if (board_.Pile(pile).type == PileType::Tableau) board_.Emit({Kind::MovedToColumn, card, pile});

    // The checks come last so that they judge the position with the newly revealed card face up.
    AfterMove();
    return true;
}

void SolitaireGame::AfterMove() {
    if (!checksAfterMove_) return;
    // The win test comes before the block test, so a position ready to finish is not reported as
    // blocked. Once the finish has started, further moves skip both.
    if (!isWinning_ && IsWinPosition()) {
        StartFinish();
        return;
    }
    if (isWinning_ || noMoreMoves_ || hasEnded_) return;
    if (!HasMeaningfulMove(board_)) {
        noMoreMoves_ = true;
        // This stops draws, and noMoreMoves_ itself stops refills. MoveCard looks at neither, so
        // moves are still accepted.
        canDraw_ = false;
        board_.Emit({Kind::Blocked, -1, -1});
    }
}

bool SolitaireGame::CanDraw() const {
    return isReady_ && canDraw_ && !isRefilling_ && !hasEnded_ && !isWinning_;
}

bool SolitaireGame::DrawCard() {
    if (!CanDraw()) return false;
    const int top = board_.GetTopCard(board_.StockPile());
    if (top < 0 || !board_.IsDrawable(top)) return false;
    // Turning the card before moving it records the flip under the stock, ahead of the placement
    // in the waste and the Drawn event.
    board_.SetFaceUp(top, true);
    board_.AddCard(board_.WastePile(), top);
    board_.Emit({Kind::Drawn, top, board_.WastePile()});
    return true;
}

bool SolitaireGame::CanRefill() const {
    return isReady_ && !isRefilling_ && !isWinning_ && !noMoreMoves_ && !hasEnded_;
}

bool SolitaireGame::BeginRefill() {
    if (!CanRefill()) return false;
    ++refillStockCounter_;
    // With an allowance of 3, the first three refills are free and the fourth is the first to cost
    // points.
    if (refillStockCounter_ > options_.stockShuffleWithoutMalus)
        board_.EmitScore(ScoreEntry::StockPileMalus, -1, board_.StockPile());
    board_.Emit({Kind::RefillStarted, -1, board_.StockPile()});
    // Face down explicitly: a waste card that was somehow face down must not come up.
    for (int card : board_.Pile(board_.WastePile()).cards) board_.SetFaceUp(card, false);
    isRefilling_ = true;
    return true;
}

bool SolitaireGame::RefillStep() {
    if (!isRefilling_) return false;
    const int top = board_.GetTopCard(board_.WastePile());
    // The refill ends on the call after the last card has moved, and moves and draws stay refused
    // until then.
    if (top < 0) {
        isRefilling_ = false;
        board_.Emit({Kind::RefillFinished, -1, board_.StockPile()});
        return false;
    }
    // Taking cards from the top of the waste reverses them, so the card drawn first is on top
    // again and the next pass repeats the same order.
    board_.AddCard(board_.StockPile(), top);
    return true;
}

bool SolitaireGame::Refill() {
    if (!BeginRefill()) return false;
    while (RefillStep()) {
    }
    return true;
}

std::optional<Hint> SolitaireGame::HintFromPile(int pile, int card) const {
    (void)pile;
    if (!board_.IsMoveable(card)) return std::nullopt;
    const int destination = FindValidMove(card);
    if (destination < 0) return std::nullopt;
    return Hint{card, destination};
}

std::optional<Hint> SolitaireGame::FindHint() const {
    const auto& columns = board_.TableauPiles();
    // Columns are searched from last to first and their cards from the bottom up. IsMoveable
    // rejects the face-down ones, so a longer run is suggested before a shorter part of it.
    for (auto column = columns.rbegin(); column != columns.rend(); ++column)
        for (int card : board_.Pile(*column).cards)
            if (auto hint = HintFromPile(*column, card)) return hint;
    const int wasteTop = board_.GetTopCard(board_.WastePile());
    if (wasteTop >= 0)
        if (auto hint = HintFromPile(board_.WastePile(), wasteTop)) return hint;
    const int stockTop = board_.GetTopCard(board_.StockPile());
    // With no other move found, the hint is to draw, so the waste is named without asking
    // CanAddCard, which refuses it.
    if (stockTop >= 0) return Hint{stockTop, board_.WastePile()};
    return std::nullopt;
}

std::optional<Hint> SolitaireGame::ShowHint() {
    if (!isReady_ || isRefilling_ || isWinning_ || hasEnded_) return std::nullopt;
    std::optional<Hint> hint = FindHint();
    if (!hint) return std::nullopt;
    // The penalty applies only when there is a hint to show.
    board_.EmitScore(ScoreEntry::HintMalus, -1, -1);
    board_.Emit({Kind::HintShown, hint->card, hint->pile});
    return hint;
}

// Columns may still hold cards. With the draw piles empty and everything face up, what remains is
// left to the finish.
bool SolitaireGame::IsWinPosition() const {
    if (board_.HasCards(board_.StockPile()) || board_.HasCards(board_.WastePile())) return false;
    for (int column : board_.TableauPiles())
        if (!board_.AllCardsFlipped(column)) return false;
    return true;
}

void SolitaireGame::StartFinish() {
    if (isWinning_) return;
    isWinning_ = true;
    board_.Emit({Kind::FinishStarted, -1, -1});
}

bool SolitaireGame::ColumnsHaveCards() const {
    for (int column : board_.TableauPiles())
        if (board_.HasCards(column)) return true;
    return false;
}

bool SolitaireGame::FinishMoveFromColumn(int column) {
    const int top = board_.GetTopCard(column);
    if (top < 0) return false;
    const int foundation = CheckPilesForMove(board_.FoundationPiles(), top);
    if (foundation < 0) return false;
    // Going through MoveCard gives finishing moves the same scores and events as the player's own.
    return MoveCard(top, foundation);
}

bool SolitaireGame::RunFinish() {
    StartFinish();
    while (ColumnsHaveCards()) {
        bool moved = false;
        // The call stands on the left of the || so that every column gets its turn; the other way
        // round, the first success would skip the rest of the pass.
        for (int column : board_.TableauPiles()) moved = FinishMoveFromColumn(column) || moved;
        // A whole pass without a move would repeat forever, so the finish gives up with cards
        // still in the columns.
        if (!moved) return false;
    }
    return true;
}

void SolitaireGame::DesactivateCards() {
    for (int card = 0; card < board_.CardCount(); ++card) board_.Card(card).isUsable = false;
    canDraw_ = false;
}

void SolitaireGame::DesactivateCards(std::span<const DeckTuple> cardsToKeep) {
    for (int card = 0; card < board_.CardCount(); ++card) {
        const CardState& c = board_.Card(card);
        // Cards outside the list become unusable and listed ones usable again, whatever they were
        // before. An empty list disables them all.
        board_.Card(card).isUsable =
            std::any_of(cardsToKeep.begin(), cardsToKeep.end(),
                        [&](const DeckTuple& t) { return t.suit == c.suit && t.type == c.type; });
    }
    canDraw_ = false;
}

void SolitaireGame::ActivateCards() {
    for (int card = 0; card < board_.CardCount(); ++card) board_.Card(card).isUsable = true;
}

void SolitaireGame::EndGame() {
    // MoveCard does not test hasEnded_; it is the unusable cards that stop moves after the end.
    DesactivateCards();
    hasEnded_ = true;
}

void SolitaireGame::ResetGame() {
    for (int pile = 0; pile < board_.PileCount(); ++pile) {
        board_.ResetPile(pile);
        board_.Pile(pile).foundationChecked = false;
        board_.Pile(pile).columnChecked = false;
    }
    // The cards themselves are deleted, so a new deck must be created before the next deal.
    board_.ClearDeck();
    // Events still waiting would name cards that no longer exist, so they are dropped.
    board_.TakeEvents();
    dealColumn_ = 0;
    dealRow_ = 0;
    refillStockCounter_ = 0;
    isReady_ = false;
    isWinning_ = false;
    isRefilling_ = false;
    canDraw_ = true;
    noMoreMoves_ = false;
    hasEnded_ = false;
}

}  // namespace Velmora::Solitaire

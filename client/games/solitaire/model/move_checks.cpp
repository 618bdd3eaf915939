/*
 * Decides whether a position still offers progress, using six independent searches that only read
 * the board. Each search combines the acceptance rule with the board's queries about runs and
 * piles, and stops at its first success. Evaluate runs all six without stopping early, so a caller
 * can see which kinds of progress remain, and HasMeaningfulMove folds them into one answer.
 */
#include "client/games/solitaire/model/move_checks.hpp"

namespace Velmora::Solitaire {

namespace {

bool AnyFoundationAccepts(const SolitaireBoard& board, int card) {
    for (int foundation : board.FoundationPiles())
        if (board.CanAddCard(foundation, card)) return true;
    return false;
}

bool AnyColumnAccepts(const SolitaireBoard& board, int card) {
    for (int column : board.TableauPiles())
        if (board.CanAddCard(column, card)) return true;
    return false;
}

bool DrawPilesHaveCards(const SolitaireBoard& board) {
    return board.HasCards(board.StockPile()) || board.HasCards(board.WastePile());
}

// The deepest face-up card of a column, or -1.
int DeepestFaceUp(const SolitaireBoard& board, int column) {
    const std::vector<int> run = board.GetMovableStack(column);
    // The run is listed from the top down, so its last element is the deepest card.
    return run.empty() ? -1 : run.back();
}

bool CheckFoundation(const SolitaireBoard& board) {
    for (int column : board.TableauPiles()) {
        const int top = board.GetTopCard(column);
        if (top >= 0 && AnyFoundationAccepts(board, top)) return true;
    }
    // The draw piles are searched at every depth, while a column offers only its top card.
    for (int pile : {board.StockPile(), board.WastePile()})
        for (int card : board.Pile(pile).cards)
            if (AnyFoundationAccepts(board, card)) return true;
    return false;
}

bool CheckDrawPiles(const SolitaireBoard& board) {
    for (int pile : {board.StockPile(), board.WastePile()})
        for (int card : board.Pile(pile).cards)
            if (AnyColumnAccepts(board, card)) return true;
    return false;
}

bool CheckReveal(const SolitaireBoard& board) {
    for (int a : board.TableauPiles()) {
        const int deepest = DeepestFaceUp(board, a);
        // Testing the deepest face-up card is enough, because the rest of the run travels on top
        // of it. A run that reaches the bottom of its column has nothing to turn over and is
        // skipped.
        if (deepest < 0 || !board.HasFaceDownCardBeneath(a, deepest)) continue;
        for (int b : board.TableauPiles())
            if (b != a && board.CanAddCard(b, deepest)) return true;
    }
    return false;
}

// An empty column accepts any card, so one card in the draw piles or one face-up card in another
// column is enough.
bool CheckEmptyTableau(const SolitaireBoard& board) {
    for (int empty : board.TableauPiles()) {
        if (board.HasCards(empty)) continue;
        if (DrawPilesHaveCards(board)) return true;
        for (int other : board.TableauPiles())
            if (other != empty && board.HasFaceUpCards(other)) return true;
    }
    return false;
}

bool CheckManeuver(const SolitaireBoard& board) {
    for (int a : board.TableauPiles()) {
        const std::vector<int> run = board.GetMovableStack(a);
        if (run.empty()) continue;
        for (int b : board.TableauPiles()) {
            if (b == a || !board.CanAddCard(b, run.back())) continue;
            // A run of one has either a face-down card or nothing beneath it, and CheckReveal and
            // CheckCreateEmpty judge those cases. Here it counts only when it lands on an empty
            // column.
            if (run.size() >= 2 || !board.HasCards(b)) return true;
        }
    }
    return false;
}

bool CheckCreateEmpty(const SolitaireBoard& board) {
    for (int a : board.TableauPiles()) {
        const std::vector<int> run = board.GetMovableStack(a);
        if (run.empty() || !board.WouldBeEmptyAfterMoving(a, run)) continue;
        for (int b : board.TableauPiles()) {
            if (b == a || !board.CanAddCard(b, run.back())) continue;
            // Emptying a column counts only if something could then use the space: a stock or
            // waste card, or a face-up card in a third column.
            if (DrawPilesHaveCards(board)) return true;
            for (int c : board.TableauPiles())
                if (c != a && c != b && board.HasCards(c) && board.HasFaceUpCards(c)) return true;
        }
    }
    return false;
}

}  // namespace

MoveChecks MoveChecks::Evaluate(const SolitaireBoard& board) {
    MoveChecks checks;
    checks.canMoveToFoundation = CheckFoundation(board);
    checks.canMoveFromDrawPile = CheckDrawPiles(board);
    checks.canRevealCard = CheckReveal(board);
    checks.canMoveToEmptyTableau = CheckEmptyTableau(board);
    checks.canManeuverInTableau = CheckManeuver(board);
    checks.canCreateEmpty = CheckCreateEmpty(board);
    return checks;
}

bool HasMeaningfulMove(const SolitaireBoard& board) {
    return MoveChecks::Evaluate(board).Any();
}

}  // namespace Velmora::Solitaire

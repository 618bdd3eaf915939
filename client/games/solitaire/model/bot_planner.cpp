/*
 * Picks the bot's next action from the current state of the game without changing it. Choose asks
 * the helpers in order of priority, and a result of kind Wait means that a helper found nothing.
 * The caller carries out the action and then passes it to Record, whose count of moves decides
 * whether another refill is worthwhile.
 */
#include "client/games/solitaire/model/bot_planner.hpp"

#include "client/games/solitaire/model/move_checks.hpp"

namespace Velmora::Solitaire {

namespace {

BotAction Move(int card, int pile) {
    return {BotAction::Kind::Move, card, pile};
}

int FoundationFor(const SolitaireGame& game, int card) {
    return game.CheckPilesForMove(game.Board().FoundationPiles(), card);
}

// A column other than the card's own that takes it; an empty one only when `allowEmpty`.
int ColumnFor(const SolitaireGame& game, int card, bool allowEmpty) {
    const SolitaireBoard& b = game.Board();
    for (int column : b.TableauPiles()) {
        if (column == b.Card(card).pile || !b.CanAddCard(column, card)) continue;
        if (!allowEmpty && !b.HasCards(column)) continue;
        return column;
    }
    return -1;
}

}  // namespace

BotAction BotPlanner::FoundationMove(const SolitaireGame& game) const {
    const SolitaireBoard& b = game.Board();
    // Columns are tried in board order and the first fit wins; the waste is looked at only after
    // them.
    for (int column : b.TableauPiles()) {
        const int top = b.GetTopCard(column);
        if (top >= 0 && b.IsMoveable(top))
            if (int f = FoundationFor(game, top); f >= 0) return Move(top, f);
    }
    const int waste = b.GetTopCard(b.WastePile());
    if (waste >= 0 && b.IsMoveable(waste))
        if (int f = FoundationFor(game, waste); f >= 0) return Move(waste, f);
    return {};
}

BotAction BotPlanner::RevealMove(const SolitaireGame& game) const {
    const SolitaireBoard& b = game.Board();
    for (int column : b.TableauPiles()) {
        const std::vector<int> run = b.GetMovableStack(column);
        if (run.empty()) continue;
        // The run lists its deepest card last, and moving that card carries the whole run.
        const int deepest = run.back();
        const bool uncovers = b.HasFaceDownCardBeneath(column, deepest);
        // A King already at the bottom gains nothing from an empty column.
        const bool emptiesForUse =
            !uncovers && b.IndexInPile(deepest) == 0 && b.Card(deepest).type != Types::King;
        if (!uncovers && !emptiesForUse) continue;
        // An empty target is allowed only when a hidden card gets uncovered. A run that merely
        // empties its column would otherwise trade one empty column for another, and could do so
        // forever.
        if (int target = ColumnFor(game, deepest, uncovers); target >= 0)
            return Move(deepest, target);
    }
    return {};
}

BotAction BotPlanner::WasteToColumn(const SolitaireGame& game) const {
    const SolitaireBoard& b = game.Board();
    const int waste = b.GetTopCard(b.WastePile());
    if (waste < 0 || !b.IsMoveable(waste)) return {};
    if (int target = ColumnFor(game, waste, true); target >= 0) return Move(waste, target);
    return {};
}

BotAction BotPlanner::EndingMove(const SolitaireGame& game) const {
    const SolitaireBoard& b = game.Board();
    for (int column : b.TableauPiles()) {
        const std::vector<int> run = b.GetMovableStack(column);
        for (auto it = run.rbegin(); it != run.rend(); ++it) {
            const int target = ColumnFor(game, *it, true);
            if (target < 0) continue;
            // The move is tried on a copy, so the real game stays untouched, with the after-move
            // checks off because the board is tested directly. Each candidate costs a full copy,
            // which is why this comes last.
            SolitaireGame look = game;
            look.SetChecksAfterMove(false);
            if (look.MoveCard(*it, target) && !HasMeaningfulMove(look.Board()))
                return Move(*it, target);
        }
    }
    return {};
}

BotAction BotPlanner::Choose(const SolitaireGame& game) const {
    if (!game.IsReady() || game.IsWinning() || game.IsRefilling() || game.HasEnded() ||
        game.NoMoreMoves())
        return {};
    // All three helpers run before the loop starts; the order in the list alone sets the priority.
    for (const BotAction& action : {FoundationMove(game), RevealMove(game), WasteToColumn(game)})
        if (action.kind != BotAction::Kind::Wait) return action;
    const SolitaireBoard& b = game.Board();
    if (b.HasCards(b.StockPile()) && game.CanDraw()) return {BotAction::Kind::Draw};
    // Another pass helps only when the last one changed something.
    if (b.HasCards(b.WastePile()) && game.CanRefill() && movesSinceRefill_ > 0)
        return {BotAction::Kind::Refill};
    return EndingMove(game);
}

// Draws leave the count alone. After a refill it is 0, so a pass without a single move rules out
// the next refill, while one move of any sort allows it.
void BotPlanner::Record(const BotAction& action) {
    if (action.kind == BotAction::Kind::Move) ++movesSinceRefill_;
    if (action.kind == BotAction::Kind::Refill) {
        ++refills_;
        movesSinceRefill_ = 0;
    }
}

}  // namespace Velmora::Solitaire

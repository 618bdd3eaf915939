#pragma once

#include <cstdint>

#include "client/games/solitaire/model/solitaire_game.hpp"

namespace Velmora::Solitaire {

// What the auto-play bot does next.
struct BotAction {
    enum class Kind : std::uint8_t { Wait, Draw, Refill, Move };
    Kind kind = Kind::Wait;
    int card = -1;  // Move: the deepest card of the run to carry
    int pile = -1;  // Move: where it goes
    friend bool operator==(const BotAction&, const BotAction&) = default;
};

// A cheap greedy player: foundations first, then moves that turn a card up, then the
// waste's top card, then a draw, then a refill while a pass through the stock still
// changes something. With no progress left it makes a move that leaves a blocked
// position, so the game ends early with the no-more-moves bonus.
class BotPlanner {
  public:
    BotAction Choose(const SolitaireGame& game) const;
    // Tell the planner what was done, so it knows when a pass through the stock was idle.
    void Record(const BotAction& action);

    int MovesSinceRefill() const { return movesSinceRefill_; }

  private:
    BotAction FoundationMove(const SolitaireGame& game) const;
    BotAction RevealMove(const SolitaireGame& game) const;
    BotAction WasteToColumn(const SolitaireGame& game) const;
    BotAction EndingMove(const SolitaireGame& game) const;

    int movesSinceRefill_ = 1;  // the first pass always counts as useful
    int refills_ = 0;
};

}  // namespace Velmora::Solitaire

#pragma once

#include "client/games/solitaire/model/solitaire_board.hpp"

namespace Velmora::Solitaire {

// The six ways a position can still make progress. The game is blocked when none holds.
struct MoveChecks {
    bool canMoveToFoundation = false;
    bool canMoveFromDrawPile = false;
    bool canRevealCard = false;
    bool canMoveToEmptyTableau = false;
    bool canManeuverInTableau = false;
    bool canCreateEmpty = false;

    bool Any() const {
        return canMoveToFoundation || canMoveFromDrawPile || canRevealCard ||
               canMoveToEmptyTableau || canManeuverInTableau || canCreateEmpty;
    }

    // A stock or waste card below the top reaches a foundation here only as an Ace for
    // an empty one: a non-empty foundation takes only the top card of its pile.
    static MoveChecks Evaluate(const SolitaireBoard& board);
};

// True when at least one check holds; a pure function of the position.
bool HasMeaningfulMove(const SolitaireBoard& board);

}  // namespace Velmora::Solitaire

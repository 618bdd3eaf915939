#pragma once

#include <cstdint>

namespace Velmora::Solitaire {

// The scoring entries a game sends; each maps to one entry of the scoring table.
enum class ScoreEntry : std::uint8_t {
    RemoveCardFromStock,
    AddCardToFoundation,
    RevealCard,
    RevealColumn,
    FinishFoundation,
    HintMalus,
    StockPileMalus,
    TimeBonusOnClear,
    TimeBonusOnNoMoreMoves,
};

// What a change of the board did, in the order it happened. The scene turns these into
// points, sounds, haptics, effects and quest progress; tests read them as a log.
struct BoardEvent {
    enum class Kind : std::uint8_t {
        CardPlaced,           // card joined pile (it comes to the front of the drawing order)
        CardFlipped,          // card turned; its face is the card's current side
        Score,                // entry, anchored at card when card >= 0, else at pile
        FoundationCompleted,  // pile received its 13th card (card), first time only
        FirstOnFoundation,    // card reached a foundation for the first time in the game
        CardRevealed,         // a move turned up card on top of its column
        ColumnFirstEmptied,   // pile was emptied by a move for the first time in the game
        MovedToColumn,        // a move ended on column pile
        LeftWaste,            // card left the waste
        Wave,                 // pile starts its wave
        Drawn,                // card went from the stock to the waste
        RefillStarted,        // the waste is going back to the stock
        RefillFinished,
        HintShown,      // card should go to pile
        FinishStarted,  // the automatic finish began
        Blocked,        // no meaningful move is left
    };

    Kind kind = Kind::CardPlaced;
    int card = -1;
    int pile = -1;
    ScoreEntry entry = ScoreEntry::RemoveCardFromStock;

    friend bool operator==(const BoardEvent&, const BoardEvent&) = default;
};

}  // namespace Velmora::Solitaire

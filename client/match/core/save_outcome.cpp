/*
 * Turns the answer to a save into the flags its caller acts on.
 */
#include "client/match/core/save_outcome.hpp"

namespace Velmora {

bool IsUsableLevelReply(bool state, int newLevel) {
    return state && newLevel >= 1;
}

SaveOutcome SaveOutcome::From(SaveAnswer answer, const SaveMatch* reply) {
    SaveOutcome outcome;
    if (answer == SaveAnswer::NoAnswer) return outcome;
    outcome.markSaved = true;
    outcome.clearOngoing = true;
    // Both flags above stay set whatever the reply holds; a new_level of 0, for instance, only
    // leaves the level and experience out.
    if (answer == SaveAnswer::Accepted && reply &&
        IsUsableLevelReply(reply->state, reply->new_level)) {
        outcome.applyLevel = true;
        outcome.newLevel = reply->new_level;
        outcome.accumulatedXp = reply->accumulated_xp;
    }
    return outcome;
}

}  // namespace Velmora

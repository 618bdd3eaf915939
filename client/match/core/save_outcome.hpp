#pragma once

#include <optional>

#include "client/backend/records/match.hpp"

namespace Velmora {

// How the backend met one save request of a finished match.
enum class SaveAnswer {
    Accepted,  // a reply came back
    Refused,   // the backend answered with a failing status
    NoAnswer,  // no answer at all (no connection, the request was abandoned)
};

// What the session must do once a save request ends. A save that got no answer
// stays pending: the recovery keys stay set, so the connectivity retry and the
// next start send it again. Level and experience come only from a reply that
// says it was applied and names a real level.
struct SaveOutcome {
    bool markSaved = false;
    bool clearOngoing = false;
    bool applyLevel = false;
    int newLevel = 0;
    int accumulatedXp = 0;

    static SaveOutcome From(SaveAnswer answer, const SaveMatch* reply);
};

// True for a reply whose level and experience may replace the account's.
bool IsUsableLevelReply(bool state, int newLevel);

}  // namespace Velmora

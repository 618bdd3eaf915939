#pragma once

#include "client/backend/pipeline/response.hpp"
#include "client/backend/records/match.hpp"

namespace Velmora {

// How the backend met one request that changes a match's result or pays for it.
enum class SaveAnswer {
    Accepted,  // a 2xx reply came back
    Refused,   // the backend turned the request down (4xx): sending it again changes nothing
    NoAnswer,  // no reply, or the backend failed (5xx): nothing was applied, so it stays pending
};

// A failing status of the server itself is no answer (its transaction was rolled back), nor is
// a request the pipeline ended without a usable reply (a token that could not be renewed).
SaveAnswer AnswerOf(const Response& response);

// What the client may do once such a request ends. A save that got no answer
// stays pending: the recovery keys stay set, so the connectivity retry and the
// next start send it again. Only a reply that was accepted and says it took
// effect counts as applied (a reward redeemed, a balance to refresh), and level
// and experience come only from such a reply naming a real level.
struct SaveOutcome {
    bool markSaved = false;
    bool clearOngoing = false;
    bool applied = false;
    bool applyLevel = false;
    int newLevel = 0;
    int accumulatedXp = 0;

    static SaveOutcome From(SaveAnswer answer, const SaveMatch* reply);
    static SaveOutcome From(SaveAnswer answer, const MatchRedeemResponse* reply);
};

// True for a reply whose level and experience may replace the account's.
bool IsUsableLevelReply(bool state, int newLevel);

}  // namespace Velmora

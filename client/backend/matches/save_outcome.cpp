/*
 * Turns a raw response and the record read from it into the flags a client acts on. AnswerOf sorts
 * the response, and both From overloads flatten their record into ReplyFields so that one Decide
 * serves saves and redemptions alike. The flags build on each other: applyLevel implies applied,
 * which implies markSaved and clearOngoing.
 */
#include "client/backend/matches/save_outcome.hpp"

namespace Velmora {
namespace {

struct ReplyFields {
    bool present = false;
    bool state = false;
    int newLevel = 0;
    int accumulatedXp = 0;
};

SaveOutcome Decide(SaveAnswer answer, const ReplyFields& reply) {
    SaveOutcome outcome;
    if (answer == SaveAnswer::NoAnswer) return outcome;
    outcome.markSaved = true;
    outcome.clearOngoing = true;
    if (answer != SaveAnswer::Accepted || !reply.present || !reply.state) return outcome;
    outcome.applied = true;
    if (IsUsableLevelReply(reply.state, reply.newLevel)) {
        outcome.applyLevel = true;
        outcome.newLevel = reply.newLevel;
        outcome.accumulatedXp = reply.accumulatedXp;
    }
    return outcome;
}

}  // namespace

// Status 0 is tested besides the body because a request whose attempts all went without a reply
// ends with a present but empty body.
SaveAnswer AnswerOf(const Response& response) {
    // No body: the request never got through (no connection, a token that could not be renewed).
    if (!response.responseData || response.status == 0 || response.status >= 500)
        return SaveAnswer::NoAnswer;
    return response.success ? SaveAnswer::Accepted : SaveAnswer::Refused;
}

bool IsUsableLevelReply(bool state, int newLevel) {
    return state && newLevel >= 1;
}

SaveOutcome SaveOutcome::From(SaveAnswer answer, const SaveMatch* reply) {
    // An absent reply leaves `present` false, so an accepted but unreadable answer is settled
    // without being applied.
    if (!reply) return Decide(answer, {});
    return Decide(answer, {true, reply->state, reply->new_level, reply->accumulated_xp});
}

SaveOutcome SaveOutcome::From(SaveAnswer answer, const MatchRedeemResponse* reply) {
    if (!reply) return Decide(answer, {});
    return Decide(answer, {true, reply->state, reply->new_level, reply->accumulated_xp});
}

}  // namespace Velmora

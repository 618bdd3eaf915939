/*
 * Adapts the SessionManager singleton to the match session interface. The manager is looked up
 * afresh on each use, and without one the queries fall back to no match, no tutorial, not saved,
 * or the timer kept here.
 */
#include "client/match/core/session_manager_match_session.hpp"

#include <string>

#include "client/analytics/attribution/attribution_manager.hpp"
#include "client/core/session/session_manager.hpp"
#include "engine/log/log.hpp"

namespace Velmora {

const JoinMatch* SessionManagerMatchSession::MatchData() const {
    SessionManager* session = SessionManager::Instance();
    return session ? session->MatchData().get() : nullptr;
}

bool SessionManagerMatchSession::IsInTutorial() const {
    SessionManager* session = SessionManager::Instance();
    return session && session->IsInTutorial();
}

float SessionManagerMatchSession::CurrentTimer() const {
    SessionManager* session = SessionManager::Instance();
    return session ? session->CurrentTimer() : currentTimer_;
}

void SessionManagerMatchSession::SetCurrentTimer(float seconds) {
    // Stored even when a manager exists, so CurrentTimer still has a value if the manager is gone
    // later. Negative input is kept as zero: -0.2 becomes 0.
    currentTimer_ = seconds < 0 ? 0 : seconds;
    if (SessionManager* session = SessionManager::Instance()) session->SetCurrentTimer(seconds);
}

void SessionManagerMatchSession::SaveMatch(int totalScore, float gameDuration,
                                           RefList<QuestDetails> quests) {
    SessionManager* session = SessionManager::Instance();
    if (!session) {
        // The result is dropped after this log line; nothing is queued for a later attempt.
        Engine::Log::Error("No match to save");
        return;
    }
    session->SaveMatch(totalScore, gameDuration, std::move(quests));
}

bool SessionManagerMatchSession::IsMatchSaved() const {
    SessionManager* session = SessionManager::Instance();
    // Match data is required as well, so the flag alone never counts as a saved match.
    return session && MatchData() && session->IsMatchSaved();
}

bool SessionManagerMatchSession::IsSaveInFlight() const {
    SessionManager* session = SessionManager::Instance();
    return session && session->IsSaveInFlight();
}

void SessionManagerMatchSession::TrackEvent(std::string_view token) {
    AttributionManager::TrackEvent(std::string(token));
}

}  // namespace Velmora

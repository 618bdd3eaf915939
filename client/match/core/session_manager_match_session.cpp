#include "client/match/core/session_manager_match_session.hpp"

#include <string>

#include "client/analytics/attribution/attribution_manager.hpp"
#include "client/backend/account/account_manager.hpp"
#include "client/backend/pipeline/database_manager.hpp"
#include "client/backend/records/request_bodies.hpp"
#include "client/core/events/event_manager.hpp"
#include "client/core/session/session_manager.hpp"
#include "client/match/core/recovery_keys.hpp"
#include "client/match/core/recovery_preferences.hpp"
#include "client/match/core/save_outcome.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/tasks/scheduler.hpp"

namespace Velmora {
namespace {

SaveAnswer AnswerOf(const Response& response) {
    if (response.status == 0) return SaveAnswer::NoAnswer;
    return response.success ? SaveAnswer::Accepted : SaveAnswer::Refused;
}

}  // namespace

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
    currentTimer_ = seconds < 0 ? 0 : seconds;
    if (SessionManager* session = SessionManager::Instance()) session->SetCurrentTimer(seconds);
}

void SessionManagerMatchSession::SaveMatch(int totalScore, float gameDuration,
                                           RefList<QuestDetails> quests) {
    const JoinMatch* match = MatchData();
    const auto& account = AccountManager::Instance().CurrentAccount;
    if (!match || !match->match || !account) {
        Engine::Log::Error("No match to save");
        return;
    }
    // Not owned by the scene: a save in flight outlives the game scene that asked for it.
    Engine::Scheduler::Main().Spawn(
        SendSave(account->id, match->match->match_id, totalScore, gameDuration, std::move(quests)));
}

Engine::Task<> SessionManagerMatchSession::SendSave(int accountID, int matchID, int totalScore,
                                                    float gameDuration,
                                                    RefList<QuestDetails> quests) {
    SaveMatchWithQuestsBody body;
    body.match_id = matchID;
    body.score = static_cast<float>(totalScore);
    body.match_duration = gameDuration;
    body.tracked_quests = std::move(quests);
    std::string path = AccountManager::Instance().AccountPath(accountID) + "/matches/save";
    const Response response =
        co_await DatabaseManager::SendRequest("POST", path, WriteJson(body), true);

    Ref<::Velmora::SaveMatch> reply;
    if (response.responseData && !response.responseData->empty()) {
        auto read = ReadJson<Ref<::Velmora::SaveMatch>>(*response.responseData);
        if (read.Ok()) reply = read.value;
    }
    const SaveOutcome outcome = SaveOutcome::From(AnswerOf(response), reply.get());
    if (!outcome.markSaved) {
        Engine::Log::Warning("Match save got no answer; it stays pending");
        co_return;
    }
    savedMatches_.insert(matchID);
    if (outcome.clearOngoing) {
        Engine::PreferenceStore::Main().SetInt(RecoveryKeys::LastMatchOngoing, 0);
        RecoveryPreferences::SaveNow();
    }
    auto& account = AccountManager::Instance().CurrentAccount;
    if (outcome.applyLevel && account) {
        account->level = outcome.newLevel;
        account->accumulated_xp = outcome.accumulatedXp;
        EventManager::Get<GameEvent::OnAccountUpdated>().Invoke(account.get());
    }
}

bool SessionManagerMatchSession::IsMatchSaved() const {
    const JoinMatch* match = MatchData();
    return match && match->match && savedMatches_.count(match->match->match_id) > 0;
}

void SessionManagerMatchSession::TrackEvent(std::string_view token) {
    AttributionManager::TrackEvent(std::string(token));
}

}  // namespace Velmora

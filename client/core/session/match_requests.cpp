#include "client/core/session/match_requests.hpp"

#include <string>

#include "client/backend/account/account_manager.hpp"
#include "client/backend/pipeline/dao_base.hpp"

namespace Velmora {

Engine::Task<Ref<::Velmora::SaveMatch>> MatchRequests::SaveMatch(
    int accountID, int matchID, int totalScore, float matchDuration,
    std::optional<RefList<QuestDetails>> trackedQuests) {
    std::string path = AccountManager::Instance().AccountPath(accountID) + "/matches/save";
    if (trackedQuests) {
        SaveMatchWithQuestsBody body;
        body.match_id = matchID;
        body.score = static_cast<float>(totalScore);
        body.match_duration = matchDuration;
        body.tracked_quests = std::move(*trackedQuests);
        co_return co_await DAOBase::SendRequestWith<Ref<::Velmora::SaveMatch>>(
            "POST", std::move(path), body, true);
    }
    SaveMatchBody body;
    body.match_id = matchID;
    body.score = static_cast<float>(totalScore);
    body.match_duration = matchDuration;
    co_return co_await DAOBase::SendRequestWith<Ref<::Velmora::SaveMatch>>("POST", std::move(path),
                                                                           body, true);
}

Engine::Task<Array<MatchResult>> MatchRequests::GetAccountMatches(int accountID) {
    std::string path = AccountManager::Instance().AccountPath(accountID) + "/matches";
    co_return co_await DAOBase::SendRequest<Array<MatchResult>>("GET", std::move(path),
                                                                std::nullopt, false);
}

Engine::Task<Array<Game>> MatchRequests::GetGameTournaments(int accountID) {
    std::string path = AccountManager::Instance().AccountPath(accountID) + "/templates";
    co_return co_await DAOBase::SendRequest<Array<Game>>("GET", std::move(path), std::nullopt,
                                                         false);
}

}  // namespace Velmora

/*
 * Sends the match save and two list requests for an account and hands back the decoded replies.
 * The two lists go straight through DAOBase, with AccountManager choosing the start of the path;
 * the save goes through DAOMatches, whose answer kind is reduced here to a record or null.
 */
#include "client/core/session/match_requests.hpp"

#include <string>

#include "client/backend/account/account_manager.hpp"
#include "client/backend/matches/dao_matches.hpp"
#include "client/backend/pipeline/dao_base.hpp"

namespace Velmora {

Engine::Task<Ref<::Velmora::SaveMatch>> MatchRequests::SaveMatch(
    int accountID, int matchID, int totalScore, float matchDuration,
    std::optional<RefList<QuestDetails>> trackedQuests) {
    AnsweredSave saved = co_await DAOMatches::Instance().SaveMatchAnswered(
        accountID, matchID, static_cast<float>(totalScore), matchDuration,
        std::move(trackedQuests));
    // A server failure is no answer: the caller keeps the save for later.
    if (saved.answer == SaveAnswer::NoAnswer) co_return nullptr;
    // Any other answer passes its reply on, so a non-null result may be a refusal and the caller
    // has to look at the record.
    co_return saved.reply;
}

Engine::Task<Array<MatchResult>> MatchRequests::GetAccountMatches(int accountID) {
    // For guest 12 the path becomes "/guests/12/matches".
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

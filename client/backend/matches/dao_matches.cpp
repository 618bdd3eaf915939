#include "client/backend/matches/dao_matches.hpp"

#include "client/backend/account/account_manager.hpp"

// Paths and bodies are named locals, never temporaries inside a co_await expression:
// this compiler does not keep such temporaries safely across the suspension.

namespace Velmora {
namespace {

using Engine::Task;

std::string KindPath(int accountID, const char* rest) {
    return AccountManager::Instance().AccountPath(accountID) + rest;
}

void ApplyLevelOf(const Ref<MatchRedeemResponse>& reply) {
    if (reply) AccountManager::Instance().ApplyLevel(reply->new_level, reply->accumulated_xp);
}

}  // namespace

DAOMatches& DAOMatches::Instance() {
    static DAOMatches instance;
    return instance;
}

Task<Ref<JoinMatch>> DAOMatches::JoinMatch(int accountID, int gameID, int tournamentID,
                                           bool hasWatchedAd) {
    JoinMatchBody body{gameID, tournamentID, hasWatchedAd};
    std::string path = KindPath(accountID, "/matches/join");
    co_return co_await SendRequestWith<Ref<::Velmora::JoinMatch>>("POST", std::move(path), body,
                                                                  true);
}

Task<Ref<JoinMatch>> DAOMatches::JoinFirstMatch(int accountID, int gameID) {
    JoinFirstMatchBody body{gameID, true};
    std::string path = KindPath(accountID, "/matches/join");
    co_return co_await SendRequestWith<Ref<::Velmora::JoinMatch>>("POST", std::move(path), body,
                                                                  true);
}

Task<Ref<SaveMatch>> DAOMatches::SaveMatch(int accountID, int matchID, float totalScore,
                                           float matchDuration,
                                           std::optional<RefList<QuestDetails>> trackedQuests) {
    std::string path = KindPath(accountID, "/matches/save");
    std::optional<std::string> body;
    if (trackedQuests) {
        SaveMatchWithQuestsBody withQuests{matchID, totalScore, matchDuration,
                                           std::move(*trackedQuests)};
        body = WriteJson(withQuests);
    } else {
        SaveMatchBody plain{matchID, totalScore, matchDuration};
        body = WriteJson(plain);
    }
    co_return co_await SendRequest<Ref<::Velmora::SaveMatch>>("POST", std::move(path),
                                                              std::move(body), true);
}

Task<Array<MatchResult>> DAOMatches::GetAccountMatches(int accountID) {
    std::string path = KindPath(accountID, "/matches");
    co_return co_await SendRequest<Array<MatchResult>>("GET", std::move(path), std::nullopt, false);
}

Task<Array<Ranking>> DAOMatches::GetMatchRanking(int matchID) {
    std::string path = "/matches/" + std::to_string(matchID) + "/ranking";
    co_return co_await SendRequest<Array<Ranking>>("GET", std::move(path), std::nullopt, false);
}

Task<Array<IndividualReward>> DAOMatches::GetUnredeemedMatchRewards(int accountID) {
    std::string path = KindPath(accountID, "/rewards/matches/unredeemed");
    co_return co_await SendRequest<Array<IndividualReward>>("GET", std::move(path), std::nullopt,
                                                            false);
}

Task<Ref<MatchRedeemResponse>> DAOMatches::RedeemMatchReward(int accountID, int matchID) {
    std::string path = AccountManager::Instance().AccountPath(accountID) + "/rewards/matches/" +
                       std::to_string(matchID) + "/redeemall";
    auto reply =
        co_await SendRequest<Ref<MatchRedeemResponse>>("PUT", std::move(path), std::nullopt, true);
    ApplyLevelOf(reply);
    co_return reply;
}

Task<Ref<MatchRedeemResponse>> DAOMatches::RedeemAllMatchRewards(int accountID) {
    std::string path = KindPath(accountID, "/rewards/matches/redeemall");
    auto reply =
        co_await SendRequest<Ref<MatchRedeemResponse>>("PUT", std::move(path), std::nullopt, true);
    ApplyLevelOf(reply);
    co_return reply;
}

}  // namespace Velmora

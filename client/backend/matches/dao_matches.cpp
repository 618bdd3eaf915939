/*
 * Sends match joins, saves, history, ranking and reward requests to the backend. Simple calls
 * build a path and let the shared helpers parse the reply. Saves and redemptions go to
 * DatabaseManager directly, because they need the response twice: once for AnswerOf and once for
 * the record. A save also carries the input record kept in the preferences, and a redemption may
 * change the current account's level.
 */
#include "client/backend/matches/dao_matches.hpp"

#include "client/backend/account/account_manager.hpp"
#include "client/backend/pipeline/database_manager.hpp"
#include "engine/prefs/preference_store.hpp"

// Paths and bodies are named locals, never temporaries inside a co_await expression:
// this compiler does not keep such temporaries safely across the suspension.

namespace Velmora {
namespace {

using Engine::Task;

// The rest must begin with a slash, as nothing is put between it and the account's prefix.
std::string KindPath(int accountID, const char* rest) {
    return AccountManager::Instance().AccountPath(accountID) + rest;
}

// The reply as a record whatever its status (its message is shown), absent when there is none
// or it cannot be read.
template <class R>
Ref<R> ReadReply(const std::string& path, const Response& response) {
    // No data or empty data is an ordinary absent reply and is not logged here; only text that
    // fails to parse is.
    if (!response.responseData || response.responseData->empty()) return nullptr;
    auto read = ReadJson<Ref<R>>(*response.responseData);
    if (read.Ok()) return read.value;
    LogUnreadableReply(path, response.status, read.error);
    return nullptr;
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
    // The full name is needed because inside the class JoinMatch means the method, which hides the
    // record of the same name.
    co_return co_await SendRequestWith<Ref<::Velmora::JoinMatch>>("POST", std::move(path), body,
                                                                  true);
}

Task<Ref<JoinMatch>> DAOMatches::JoinFirstMatch(int accountID, int gameID) {
    // Posts to the same path as JoinMatch, but without a tournament id and with the second field
    // fixed to true.
    JoinFirstMatchBody body{gameID, true};
    std::string path = KindPath(accountID, "/matches/join");
    co_return co_await SendRequestWith<Ref<::Velmora::JoinMatch>>("POST", std::move(path), body,
                                                                  true);
}

// The match recorder keeps the record beside the recovery keys, so a save sent after a kill
// carries it as well; one of another match is not sent.
std::optional<std::string> DAOMatches::InputRecordOf(int matchID) {
    Engine::PreferenceStore& prefs = Engine::PreferenceStore::Main();
    // HasKey comes first so that a default from GetInt is not mistaken for a match. With a record
    // kept for match 12, asking for 13 gives nothing.
    if (!prefs.HasKey(kLastInputRecordMatchKey) ||
        prefs.GetInt(kLastInputRecordMatchKey) != matchID || !prefs.HasKey(kLastInputRecordKey)) {
        return std::nullopt;
    }
    std::string record = prefs.GetString(kLastInputRecordKey);
    // An empty record is treated like a missing one, so the save goes out without it.
    if (record.empty()) return std::nullopt;
    return record;
}

Task<Ref<SaveMatch>> DAOMatches::SaveMatch(int accountID, int matchID, float totalScore,
                                           float matchDuration,
                                           std::optional<RefList<QuestDetails>> trackedQuests) {
    // Same request as SaveMatchAnswered, with the answer dropped: an absent reply no longer tells
    // why it is absent.
    AnsweredSave saved = co_await SaveMatchAnswered(accountID, matchID, totalScore, matchDuration,
                                                    std::move(trackedQuests));
    co_return saved.reply;
}

Task<AnsweredSave> DAOMatches::SaveMatchAnswered(
    int accountID, int matchID, float totalScore, float matchDuration,
    std::optional<RefList<QuestDetails>> trackedQuests) {
    std::string path = KindPath(accountID, "/matches/save");
    std::optional<std::string> body;
    // Read before the wait, so a record the preferences receive meanwhile cannot end up in this
    // save.
    std::optional<std::string> record = InputRecordOf(matchID);
    // The presence of the list decides the body, not its length: an empty list still takes the
    // first branch. The record is moved in both branches, but only one of them runs.
    if (trackedQuests) {
        SaveMatchWithQuestsBody withQuests{matchID, totalScore, matchDuration,
                                           std::move(*trackedQuests), std::move(record)};
        body = WriteJson(withQuests);
    } else {
        SaveMatchBody plain{matchID, totalScore, matchDuration, std::move(record)};
        body = WriteJson(plain);
    }
    std::string method = "POST";
    // The body is moved away, but the path is kept for ReadReply, which names it in the log.
    Response response = co_await DatabaseManager::SendRequest(method, path, std::move(body), true);
    AnsweredSave saved;
    // The answer is worked out from the response, not from the parsed record, so it is set even
    // when the reply cannot be read.
    saved.answer = AnswerOf(response);
    saved.reply = ReadReply<::Velmora::SaveMatch>(path, response);
    co_return saved;
}

Task<Array<MatchResult>> DAOMatches::GetAccountMatches(int accountID) {
    std::string path = KindPath(accountID, "/matches");
    co_return co_await SendRequest<Array<MatchResult>>("GET", std::move(path), std::nullopt, false);
}

Task<Array<Ranking>> DAOMatches::GetMatchRanking(int matchID) {
    // Depends on the match alone, with no account prefix: match 42 gives "/matches/42/ranking".
    std::string path = "/matches/" + std::to_string(matchID) + "/ranking";
    co_return co_await SendRequest<Array<Ranking>>("GET", std::move(path), std::nullopt, false);
}

Task<Array<IndividualReward>> DAOMatches::GetUnredeemedMatchRewards(int accountID) {
    std::string path = KindPath(accountID, "/rewards/matches/unredeemed");
    co_return co_await SendRequest<Array<IndividualReward>>("GET", std::move(path), std::nullopt,
                                                            false);
}

Task<Ref<MatchRedeemResponse>> DAOMatches::RedeemMatchReward(int accountID, int matchID) {
    // Match 42 adds "/rewards/matches/42/redeemall" to the account's prefix; without the id the
    // path covers all matches, as in the next method.
    std::string path = AccountManager::Instance().AccountPath(accountID) + "/rewards/matches/" +
                       std::to_string(matchID) + "/redeemall";
    co_return co_await Redeem(std::move(path));
}

Task<Ref<MatchRedeemResponse>> DAOMatches::RedeemAllMatchRewards(int accountID) {
    std::string path = KindPath(accountID, "/rewards/matches/redeemall");
    co_return co_await Redeem(std::move(path));
}

// Shared by both redemptions. The path is taken by value so that the coroutine owns it during the
// wait and can still pass it to ReadReply.
Task<Ref<MatchRedeemResponse>> DAOMatches::Redeem(std::string path) {
    std::string method = "PUT";
    Response response = co_await DatabaseManager::SendRequest(method, path, std::nullopt, true);
    Ref<MatchRedeemResponse> reply = ReadReply<MatchRedeemResponse>(path, response);
    // Must come before `state` is overwritten, so that the outcome is judged on what the backend
    // sent. The reply may be null here.
    const SaveOutcome outcome = SaveOutcome::From(AnswerOf(response), reply.get());
    // Callers collect on `state`: only a redemption the backend accepted may say so.
    if (reply) reply->state = outcome.applied;
    // The level and experience come from the outcome, not from the record, and are applied before
    // the caller resumes.
    if (outcome.applyLevel)
        AccountManager::Instance().ApplyLevel(outcome.newLevel, outcome.accumulatedXp);
    co_return reply;
}

}  // namespace Velmora

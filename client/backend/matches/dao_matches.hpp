#pragma once

#include <optional>

#include "client/backend/matches/save_outcome.hpp"
#include "client/backend/pipeline/dao_base.hpp"
#include "client/backend/records/records.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

// A save's reply (absent when none could be read) and how the backend met it.
struct AnsweredSave {
    SaveAnswer answer = SaveAnswer::NoAnswer;
    Ref<::Velmora::SaveMatch> reply;
};

// The backend service for matches: joining, saving, history, rankings and rewards.
class DAOMatches : public DAOBase {
  public:
    static DAOMatches& Instance();

    Engine::Task<Ref<::Velmora::JoinMatch>> JoinMatch(int accountID, int gameID, int tournamentID,
                                                      bool hasWatchedAd);
    Engine::Task<Ref<::Velmora::JoinMatch>> JoinFirstMatch(int accountID, int gameID);
    // Without a list the tracked_quests key is left out; an empty list is sent as [].
    Engine::Task<Ref<::Velmora::SaveMatch>> SaveMatch(
        int accountID, int matchID, float totalScore, float matchDuration,
        std::optional<RefList<QuestDetails>> trackedQuests);
    // The same save, with the answer SaveOutcome decides on.
    Engine::Task<AnsweredSave> SaveMatchAnswered(
        int accountID, int matchID, float totalScore, float matchDuration,
        std::optional<RefList<QuestDetails>> trackedQuests);
    Engine::Task<Array<MatchResult>> GetAccountMatches(int accountID);
    // The preference keys the match recorder keeps the last match's record under (base64),
    // with the match it belongs to.
    static constexpr const char* kLastInputRecordKey = "LastInputRecord";
    static constexpr const char* kLastInputRecordMatchKey = "LastInputRecordMatch";
    // The input record kept for the match, or nothing.
    static std::optional<std::string> InputRecordOf(int matchID);
    Engine::Task<Array<Ranking>> GetMatchRanking(int matchID);
    Engine::Task<Array<IndividualReward>> GetUnredeemedMatchRewards(int accountID);
    // Both apply the reply's level and experience to the current account once, and only from
    // an accepted reply that says it was redeemed. A refused or failed reply comes back with
    // `state` false (its message kept), so no caller marks a reward collected from it.
    Engine::Task<Ref<MatchRedeemResponse>> RedeemMatchReward(int accountID, int matchID);
    Engine::Task<Ref<MatchRedeemResponse>> RedeemAllMatchRewards(int accountID);

  private:
    DAOMatches() = default;
    Engine::Task<Ref<MatchRedeemResponse>> Redeem(std::string path);
};

}  // namespace Velmora

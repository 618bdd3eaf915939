#pragma once

#include <optional>

#include "client/backend/pipeline/dao_base.hpp"
#include "client/backend/records/records.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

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
    Engine::Task<Array<MatchResult>> GetAccountMatches(int accountID);
    Engine::Task<Array<Ranking>> GetMatchRanking(int matchID);
    Engine::Task<Array<IndividualReward>> GetUnredeemedMatchRewards(int accountID);
    // Both copy the reply's level and experience into the current account.
    Engine::Task<Ref<MatchRedeemResponse>> RedeemMatchReward(int accountID, int matchID);
    Engine::Task<Ref<MatchRedeemResponse>> RedeemAllMatchRewards(int accountID);

  private:
    DAOMatches() = default;
};

}  // namespace Velmora

#pragma once

#include <optional>

#include "client/backend/records/records.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora {

// The match and game requests start-up and the menu refresh need, sent through the
// request pipeline with the current account's path form ("/guests/{id}" or
// "/accounts/{id}"). Each completes with the reply record, or absent.
class MatchRequests {
  public:
    MatchRequests() = delete;

    // POST .../matches/save; tracked_quests is sent only when a list is given. Absent when
    // the backend did not answer or failed (5xx); a refusal comes back as its record.
    static Engine::Task<Ref<::Velmora::SaveMatch>> SaveMatch(
        int accountID, int matchID, int totalScore, float matchDuration,
        std::optional<RefList<QuestDetails>> trackedQuests);
    // GET .../matches
    static Engine::Task<Array<MatchResult>> GetAccountMatches(int accountID);
    // GET .../templates
    static Engine::Task<Array<Game>> GetGameTournaments(int accountID);
};

}  // namespace Velmora

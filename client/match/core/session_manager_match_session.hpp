#pragma once

#include "client/match/core/match_session.hpp"

namespace Velmora {

// The match session of the running client: the joined match, the tutorial flag, the
// remaining time and the save are SessionManager's, whose save follows SaveOutcome:
// only a save the backend answered is marked saved and clears "LastMatchOngoing", and
// level and experience come only from a usable reply.
class SessionManagerMatchSession : public MatchSession {
  public:
    const JoinMatch* MatchData() const override;
    bool IsInTutorial() const override;
    float CurrentTimer() const override;
    void SetCurrentTimer(float seconds) override;
    void SaveMatch(int totalScore, float gameDuration, RefList<QuestDetails> quests) override;
    bool IsMatchSaved() const override;
    void TrackEvent(std::string_view token) override;
    // A save of the joined match was sent and has not ended: false with IsMatchSaved false
    // means the last save ended without an answer and waits for a retry.
    bool IsSaveInFlight() const;

  private:
    float currentTimer_ = 0;
};

}  // namespace Velmora

#pragma once

#include <memory>
#include <string_view>

#include "client/backend/records/match.hpp"
#include "client/backend/records/quest.hpp"

namespace Velmora {

// What the match runtime needs of the process-wide session: the joined match,
// the tutorial flag, the remaining-time mirror, the save and the attribution
// events. The session state installs its implementation at start; until then
// (and in tests that want none) a stand-in without match data answers.
class MatchSession {
  public:
    virtual ~MatchSession() = default;

    // The joined match, or nullptr when the game is played outside a match.
    virtual const JoinMatch* MatchData() const = 0;
    virtual bool IsInTutorial() const = 0;
    virtual float CurrentTimer() const = 0;
    virtual void SetCurrentTimer(float seconds) = 0;
    // Sends the save of the joined match; it completes later (fire and forget).
    virtual void SaveMatch(int totalScore, float gameDuration, RefList<QuestDetails> quests) = 0;
    // The save of the joined match was answered by the backend.
    virtual bool IsMatchSaved() const = 0;
    // Reports an attribution event by its token (empty tokens are skipped by callers).
    virtual void TrackEvent(std::string_view token) = 0;

    // The installed session, or the one over SessionManager.
    static MatchSession& Current();
    // nullptr goes back to the one over SessionManager.
    static void Install(std::shared_ptr<MatchSession> session);
};

// A session with no match (tools and tests).
class LocalMatchSession : public MatchSession {
  public:
    const JoinMatch* MatchData() const override { return nullptr; }
    bool IsInTutorial() const override { return false; }
    float CurrentTimer() const override { return currentTimer_; }
    void SetCurrentTimer(float seconds) override { currentTimer_ = seconds < 0 ? 0 : seconds; }
    void SaveMatch(int, float, RefList<QuestDetails>) override {}
    bool IsMatchSaved() const override { return false; }
    void TrackEvent(std::string_view) override {}

  private:
    float currentTimer_ = 0;
};

}  // namespace Velmora

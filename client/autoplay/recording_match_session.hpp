#pragma once

#include <optional>

#include "client/match/core/session_manager_match_session.hpp"

namespace Velmora {

// The running client's match session that also keeps what the last save sent, so the
// auto-play harness reports exactly the score and duration the backend received.
class RecordingMatchSession : public SessionManagerMatchSession {
  public:
    struct SentSave {
        int matchId = 0;
        int totalScore = 0;
        float gameDuration = 0;
    };

    void SaveMatch(int totalScore, float gameDuration, RefList<QuestDetails> quests) override;
    const std::optional<SentSave>& LastSave() const { return lastSave_; }

  private:
    std::optional<SentSave> lastSave_;
};

}  // namespace Velmora

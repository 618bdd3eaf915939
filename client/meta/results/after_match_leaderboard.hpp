#pragma once

#include <functional>

#include "client/backend/records/match.hpp"
#include "engine/core/component.hpp"

namespace Velmora {

class LeaderboardPopup;

// Opens a match's leaderboard from the final score: installs itself as the in-match
// display's leaderboard opener while it lives. The popup ranks a copy of the join reply,
// so the session's own record is left as the backend sent it.
class AfterMatchLeaderboard : public Engine::Component {
  public:
    void SetPopup(LeaderboardPopup* popup) { popup_ = popup; }
    LeaderboardPopup* Popup() const { return popup_; }

    // A deep enough copy to rank: the match record and every ranking entry.
    static ::Velmora::Ref<JoinMatch> CopyForRanking(const JoinMatch& joined);

    void Awake() override;
    void OnDestroy() override;

  private:
    void Open(const JoinMatch& match, int totalScore, std::function<void()> back);

    LeaderboardPopup* popup_ = nullptr;
};

}  // namespace Velmora

#pragma once

#include <functional>

#include "client/core/events/event_payload_types.hpp"
#include "client/ui/popup.hpp"
#include "engine/tasks/task.hpp"

namespace Velmora::Engine {
class Button;
}

namespace Velmora {

// Shown instead of the leaderboard when the device has no network after a match: it
// sends the result again and, once the save has been answered, goes on to the
// leaderboard; closing it goes back to the menu.
class ConnectivityIssuePopup : public Popup {
  public:
    static constexpr float kBackgroundAlpha = 0.909f;

    void SetReferences(Engine::Button* retryButton, GameSceneSO* menuToLoad);
    // What runs once the result has been saved (opens the leaderboard).
    void SetLeaderboardEvent(std::function<void()> event) { _leaderboardEvent = std::move(event); }
    void SetRetryDuration(float seconds) { _retryDuration = seconds; }

    // Offers the retry again unless a wait is running (the popup can come back after a
    // saved retry when the leaderboard still finds no network).
    void Show() override;
    // The retry button.
    void RetrySavingMatch();
    // The close button: hides the popup, then back to the menu.
    void Hide() override;
    void ReturnToMainMenu();

    bool IsWaitingForSave() const { return waiting_; }

  private:
    Engine::Task<> WaitForSave();

    Engine::Button* _retryButton = nullptr;
    float _retryDuration = 10.0f;
    GameSceneSO* _menuToLoad = nullptr;
    std::function<void()> _leaderboardEvent;
    bool waiting_ = false;
};

}  // namespace Velmora

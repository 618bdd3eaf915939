#pragma once

#include <chrono>
#include <optional>

#include "client/core/events/event_payload_types.hpp"
#include "engine/core/component.hpp"

namespace Velmora {

class GameManager;
class GiveUpPopup;

// Counts the pause allowance of a match on real time, whether or not the game is
// paused, and handles the application going to the background and back: the time
// away is taken from the allowance, or from the match clock once the allowance has
// run out. The time away is measured on a clock that counts device sleep and
// cannot be set back, so it is never negative.
class PauseManager : public Engine::Component {
  public:
    void SetReferences(GameManager* gameManager, GiveUpPopup* giveUpPopup);
    void SetStartPauseTimer(int seconds) { _startPauseTimer = seconds; }

    // The remaining allowance in seconds.
    float PauseTimer() const { return _elapsedTime; }
    bool IsTimerEnded() const { return _isTimerEnded; }
    bool IsRunning() const { return _isRunning; }

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // Bus handlers.
    void LaunchPauseTimer(GameSO* game);
    void StopPauseTimer();
    void OnTimerEnd();

    void CheckEndPauseTimer();
    void CheckGameRunning();

  private:
    void GoToBackground();
    void ComeBack();

    GameManager* _gameManager = nullptr;
    GiveUpPopup* _giveUpPopup = nullptr;
    int _startPauseTimer = 900;
    float _elapsedTime = 0.0f;
    bool _isRunning = false;
    bool _isTimerEnded = false;
    std::optional<std::chrono::nanoseconds> _pausedDT;
};

}  // namespace Velmora

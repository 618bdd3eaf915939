#pragma once

#include <string>

#include "client/core/events/event_payload_types.hpp"
#include "engine/core/component.hpp"
#include "engine/tween/sequence.hpp"
#include "engine/tween/tween_handle.hpp"

namespace Velmora::Engine {
class Graphic;
class Transform;
}  // namespace Velmora::Engine

namespace Velmora {

// The match clock. It counts the game's match length down in scaled time (so it
// stands still while the game is paused), tells the display its state every frame,
// warns in the last stretch, takes time added or removed by the games and the pause
// logic, and raises OnEndTimer once when it reaches zero. GameDuration counts the
// play time that actually elapsed while it ran, which is saved with the match.
class TimerManager : public Engine::Component {
  public:
    // The remaining seconds as "mm:ss"; negative values show as 0 and fractions are dropped.
    static std::string FormatClock(float seconds);

    // Scene wiring: the full-screen warning overlay and the clock's box (either may be null).
    void SetFeedbackTargets(Engine::Graphic* endTimerFeedback, Engine::Transform* timerContainer);

    float GameDuration() const { return _gameDuration; }
    float CurrentTimer() const { return _currentTimer; }
    bool IsTimerRunning() const { return _isTimerRunning; }
    bool IsEndFeedbackOn() const { return _endTimerFeedbackOn; }
    bool IsLastStretchFeedbackOn() const { return _lastStretchFeedbackOn; }
    // Pulses started so far (each punch of the clock's box).
    int PulseCount() const { return pulseCount_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Bus handlers.
    void OnForceDisplayTimer(GameSO* game);
    void OnTimerStart(GameSO* game);
    void OnStopTimer();
    void OnAddTimer(float seconds);

  private:
    void Pulse();
    void StopFeedbacks();
    void PublishState();

    Engine::Graphic* _endTimerFeedback = nullptr;
    float _feedbackStart = 30.0f;
    Engine::Transform* _timerContainer = nullptr;
    float _lastStretchStart = 10.0f;
    float _pulseStrength = 0.5f;
    float _pulseDuration = 0.4f;
    bool _isTimerRunning = false;
    bool _endTimerFeedbackOn = false;
    bool _lastStretchFeedbackOn = false;
    Engine::Sequence _feedbackSequence;
    Engine::TweenHandle _lastStretchTween;
    float _currentTimer = 0.0f;
    float _gameDuration = 0.0f;
    int pulseCount_ = 0;
};

}  // namespace Velmora

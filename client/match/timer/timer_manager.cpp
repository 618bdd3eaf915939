/*
 * Runs the match countdown from Update and reports it through the session and the event bus.
 * Starting the clock and adding time only change fields that the next Update acts on, in a fixed
 * order: count, start the warnings, save, publish, and last raise the end. OnForceDisplayTimer
 * shows a length without starting the clock or changing its remaining time. In a tutorial neither
 * it nor OnTimerStart does anything.
 */
#include "client/match/timer/timer_manager.hpp"

#include <cmath>
#include <cstdio>

#include "client/core/events/event_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "client/core/scenes/game_so.hpp"
#include "client/match/core/match_session.hpp"
#include "client/match/core/recovery_keys.hpp"
#include "client/match/core/recovery_preferences.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/prefs/preference_store.hpp"
#include "engine/tween/object_tweens.hpp"
#include "engine/ui/graphic.hpp"

namespace Velmora {
namespace {

constexpr float kOverlayFadeSeconds = 1.5f;
constexpr float kOverlayOffSeconds = 0.2f;
constexpr float kPulseIntervalSeconds = 1.0f;

}  // namespace

std::string TimerManager::FormatClock(float seconds) {
    // 125.9 becomes 125 and prints as "02:05". Minutes do not roll over into hours, so 3600 prints
    // as "60:00".
    const long whole = seconds > 0 ? static_cast<long>(std::floor(seconds)) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", whole / 60, whole % 60);
    return text;
}

void TimerManager::SetFeedbackTargets(Engine::Graphic* endTimerFeedback,
                                      Engine::Transform* timerContainer) {
    _endTimerFeedback = endTimerFeedback;
    _timerContainer = timerContainer;
}

void TimerManager::Awake() {
    SubscribeWhileEnabled<GameEvent::OnForceDisplayTimer>(this, &TimerManager::OnForceDisplayTimer);
    SubscribeWhileEnabled<GameEvent::OnStartTimer>(this, &TimerManager::OnTimerStart);
    SubscribeWhileEnabled<GameEvent::OnStopTimer>(this, &TimerManager::OnStopTimer);
    SubscribeWhileEnabled<GameEvent::OnAddTimer>(this, &TimerManager::OnAddTimer);
}

void TimerManager::OnDestroy() {
    _feedbackSequence.Kill();
    _lastStretchTween.Kill();
}

void TimerManager::OnForceDisplayTimer(GameSO* game) {
    MatchSession& session = MatchSession::Current();
    if (session.IsInTutorial()) return;
    const float duration = game ? game->GameDuration() : 0.0f;
    session.SetCurrentTimer(duration < 0 ? 0 : duration);
    EventManager::Get<GameEvent::OnCurrentTimerState>().Invoke(FormatClock(duration), duration);
}

void TimerManager::OnTimerStart(GameSO* game) {
    if (MatchSession::Current().IsInTutorial()) return;
    // Without a game the clock starts at 0, and the next Update publishes "00:00" and raises
    // OnEndTimer.
    _currentTimer = game ? game->GameDuration() : 0.0f;
    _isTimerRunning = true;
}

void TimerManager::Update() {
    if (!_isTimerRunning) return;
    const float dt = Engine::Time::DeltaTime();
    _currentTimer -= dt;
    _gameDuration += dt;
    if (_currentTimer <= 0) _currentTimer = 0;

    // The flag lets the overlay sequence be built once; without it every frame below
    // _feedbackStart would start another.
    if (!_endTimerFeedbackOn && _currentTimer <= _feedbackStart) {
        if (_endTimerFeedback) {
            _feedbackSequence = Engine::Tweens::NewSequence();
            _feedbackSequence
                .Append(Engine::Tweens::Fade(*_endTimerFeedback, 1.0f, kOverlayFadeSeconds))
                .Append(Engine::Tweens::Fade(*_endTimerFeedback, 0.0f, kOverlayFadeSeconds));
            // Repeats the 3 s cycle, 1.5 s in and 1.5 s out, until StopFeedbacks or OnDestroy
            // kills it.
            _feedbackSequence.SetLoops(-1);
        }
        _endTimerFeedbackOn = true;
    }
    if (!_lastStretchFeedbackOn && _currentTimer <= _lastStretchStart) {
        Pulse();
        _lastStretchFeedbackOn = true;
    }

    // Stored before the end is raised, so OnEndTimer handlers find the play time with this last
    // frame included.
    Engine::PreferenceStore::Main().SetFloat(RecoveryKeys::LastMatchDuration, _gameDuration);
    RecoveryPreferences::SaveRunningValues();
    PublishState();

    if (_currentTimer <= 0) {
        // Cleared before the event, so a handler that starts the clock again is not undone
        // afterwards.
        _isTimerRunning = false;
        StopFeedbacks();
        EventManager::Get<GameEvent::OnEndTimer>().Invoke();
    }
}

void TimerManager::PublishState() {
    MatchSession::Current().SetCurrentTimer(_currentTimer < 0 ? 0 : _currentTimer);
    EventManager::Get<GameEvent::OnCurrentTimerState>().Invoke(FormatClock(_currentTimer),
                                                               _currentTimer);
}

// Each call schedules the next one, so the pulses go on until the handle in _lastStretchTween is
// killed.
void TimerManager::Pulse() {
    ++pulseCount_;
    if (_timerContainer) {
        const Engine::Vector3 strength(_pulseStrength, _pulseStrength, _pulseStrength);
        Engine::Tweens::PunchScale(*_timerContainer, strength, _pulseDuration, 0, 1.0f);
    }
    // The next pulse is scheduled on real time, so pulses keep starting during a pause.
    _lastStretchTween =
        Engine::Tweens::DelayedCall(kPulseIntervalSeconds, [this] { Pulse(); }).SetUnscaled();
}

void TimerManager::StopFeedbacks() {
    if (_feedbackSequence.IsActive()) {
        _feedbackSequence.Kill();
        // Killing the loop leaves the overlay at whatever alpha it had reached, so a short fade
        // clears it.
        if (_endTimerFeedback) Engine::Tweens::Fade(*_endTimerFeedback, 0.0f, kOverlayOffSeconds);
    }
    _lastStretchTween.Kill();
}

void TimerManager::OnAddTimer(float seconds) {
    if (!_isTimerRunning) return;
    _currentTimer += seconds;
    // Removing more than is left, say 8 s from 5 s, stops at 0; the end itself is raised by the
    // next Update, not here.
    if (_currentTimer <= 0) _currentTimer = 0;
}

void TimerManager::OnStopTimer() {
    _isTimerRunning = false;
    StopFeedbacks();
}

}  // namespace Velmora

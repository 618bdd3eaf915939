/*
 * Plays a four-step count as one tween sequence on a text and a backdrop, then passes the game it
 * was given to OnStartTimer. OnStartInitialTimer builds the sequence from AppendNumber steps with
 * ResetTimer callbacks between them, and Finish runs when it completes. Either widget may be null;
 * a missing text is replaced by waits of the same length.
 */
#include "client/match/timer/start_timer_ui.hpp"

#include "client/core/events/event_manager.hpp"
#include "client/core/events/game_event_subscription.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/object_tweens.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"

namespace Velmora {

void StartTimerUI::SetTargets(Engine::Text* timer, Engine::Graphic* background,
                              AudioCueSO* countdownSFX) {
    _timer = timer;
    _background = background;
    _countdownSFX = countdownSFX;
}

void StartTimerUI::Awake() {
    SubscribeWhileEnabled<GameEvent::OnStartInitialTimer>(this, &StartTimerUI::OnStartInitialTimer);
}

void StartTimerUI::OnDestroy() {
    // The sequence's callbacks hold this, so it must not outlive the component.
    _timerSequence.Kill();
}

void StartTimerUI::ResetTimer(const std::string& text) {
    if (!_timer) return;
    _timer->SetText(text);
    // Alpha is left alone: in the count, the previous fade-out has already taken it to 0, so the
    // new text starts invisible and large.
    _timer->GetTransform().SetLocalScale({_startScale, _startScale, _startScale});
}

void StartTimerUI::OnStartInitialTimer(GameSO* game) {
    // A second start drops the count in progress, so two sequences do not drive the same text.
    _timerSequence.Kill();
    _gameData = game;
    ResetTimer("3");
    if (_timer) {
        _timer->SetAlpha(0);
        _timer->GetGameObject().SetActive(true);
    }
    if (_background) {
        _background->SetAlpha(0);
        _background->GetGameObject().SetActive(true);
    }

    _timerSequence = Engine::Tweens::NewSequence();
    AppendNumber(_timerSequence, true);
    _timerSequence.AppendCallback([this] { ResetTimer("2"); });
    AppendNumber(_timerSequence, false);
    _timerSequence.AppendCallback([this] { ResetTimer("1"); });
    AppendNumber(_timerSequence, false);
    _timerSequence.AppendCallback([this] { ResetTimer("GO!"); });
    AppendNumber(_timerSequence, false);
    if (_background) {
        // Joined to the fade-out of "GO!". With the default durations each number takes 1.0 + 0.1
        // s, so this fade starts at 4.3 s and its 0.2 s end the sequence at 4.5 s.
        _timerSequence.Join(
            Engine::Tweens::Fade(*_background, 0.0f, _backgroundFadeDuration).SetTarget(this));
    }
    _timerSequence.OnComplete([this] { Finish(); });
    _timerSequence.SetTarget(this);

    if (_countdownSFX)
        EventManager::Get<GameEvent::OnSFXPlayRequested>().Invoke(_countdownSFX, nullptr);
}

// One number: fade in while it shrinks to scale 1 (the first also brings the backdrop
// in), then fade out.
void StartTimerUI::AppendNumber(Engine::Sequence& sequence, bool withBackdrop) {
    if (_timer) {
        sequence.Append(Engine::Tweens::Fade(*_timer, 1.0f, _fadeInDuration));
        sequence.Join(Engine::Tweens::Scale(_timer->GetTransform(), 1.0f, _scaleDuration)
                          .SetEase(Engine::Ease::OutBack));
    } else {
        // Waits as long as the longer of the two joined tweens, 1.0 s out of 0.5 and 1.0, so the
        // pace holds without a text.
        sequence.AppendInterval(std::max(_fadeInDuration, _scaleDuration));
    }
    if (withBackdrop && _background) {
        sequence.Join(Engine::Tweens::Fade(*_background, _backgroundFade, _backgroundFadeDuration));
    }
    if (_timer) {
        sequence.Append(Engine::Tweens::Fade(*_timer, 0.0f, _fadeOutDuration));
    } else {
        sequence.AppendInterval(_fadeOutDuration);
    }
}

void StartTimerUI::Finish() {
    if (_timer) _timer->GetGameObject().SetActive(false);
    if (_background) _background->GetGameObject().SetActive(false);
    EventManager::Get<GameEvent::OnStartTimer>().Invoke(_gameData);
}

}  // namespace Velmora

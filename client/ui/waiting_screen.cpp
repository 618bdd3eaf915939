/*
 * Ties the emblem's spin to the waiting overlay or, in WaitingAnimation, to the component being
 * enabled. Both create the tween when first needed through CreateEmblemSpin, then pause and play
 * the same handle. Each passes itself as the tween's target, which is what lets OnDestroy kill a
 * spin that would otherwise loop for ever on its emblem.
 */
#include "client/ui/waiting_screen.hpp"

#include "client/core/events/game_event_subscription.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tween/tweens.hpp"

namespace Velmora {

using namespace Engine;

TweenHandle CreateEmblemSpin(GameObject& emblem, const void* target) {
    Transform* t = &emblem.GetTransform();
    // Relative +360 about the view axis turns counter-clockwise on screen (y up).
    return Tweens::LocalRotate([t] { return t->LocalRotation(); },
                               [t](Quaternion q) { t->SetLocalRotation(q); }, {0, 0, 360}, 2.0f,
                               RotationPath::Literal)
        .SetRelative()
        .SetEase(Ease::OutBack)
        .SetLoops(-1, LoopType::Incremental)
        .SetDelay(0.8f)
        .SetUnscaled()
        .SetTarget(target);
}

bool WaitingScreen::IsShown() const {
    return _waitingScreen && _waitingScreen->ActiveSelf();
}

void WaitingScreen::Awake() {
    SubscribeWhileEnabled<GameEvent::OnToggleWaitingScreen>(this,
                                                            &WaitingScreen::OnToggleWaitingScreen);
}

void WaitingScreen::OnDestroy() {
    Tweens::KillTarget(this);
}

void WaitingScreen::OnToggleWaitingScreen(bool state) {
    if (_waitingScreen) _waitingScreen->SetActive(state);
    if (state) {
        // The IsActive check keeps a repeated true from stacking a second spin on the emblem; a
        // paused tween is still held and goes on from where it stopped.
        if (!_crownSequence.IsActive() && _crown) _crownSequence = CreateEmblemSpin(*_crown, this);
        _crownSequence.Play();
    } else {
        _crownSequence.Pause();
    }
}

void WaitingAnimation::OnEnable() {
    if (!_crownSequence.IsActive() && _crown) _crownSequence = CreateEmblemSpin(*_crown, this);
    _crownSequence.Play();
}

void WaitingAnimation::OnDisable() {
    _crownSequence.Pause();
}

void WaitingAnimation::OnDestroy() {
    Tweens::KillTarget(this);
}

}  // namespace Velmora

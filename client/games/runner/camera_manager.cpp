/*
 * Moves the camera after the runner, damped sideways and in height but exact in z. The event
 * handlers only change state, such as the side to follow and the tunnel and bumper flags, and
 * LateUpdate turns that state into a goal each frame. ResetCamera places the camera at once, while
 * following stays off until the delayed call set up by Initialize has run.
 */
#include "client/games/runner/camera_manager.hpp"

#include <algorithm>
#include <cmath>

#include "client/core/events/game_event_subscription.hpp"
#include "client/games/runner/player_controller.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tweens.hpp"

namespace Velmora::Runner {

using Engine::Vector3;

namespace {

// Critically damped approach of `current` to `target` over about `smoothTime`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps the division below finite. `decay` approximates exp(-x): with smoothTime
    // 0.25 and dt 1/60, x is 0.133 and decay 0.875, so from rest a gap of 1 shrinks only to 0.992
    // in the first step, while `velocity` builds up for the next ones.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    return target + (change + temp) * decay;
}

}  // namespace

void CameraManager::Start() {
    ResetCamera();
}

void CameraManager::Awake() {
    SubscribeWhileEnabled<GameEvent::OnStartGame>(this, &CameraManager::Initialize);
    SubscribeWhileEnabled<GameEvent::OnChangedLane>(this, &CameraManager::OnChangedLane);
    SubscribeWhileEnabled<GameEvent::OnBumper>(this, &CameraManager::OnBumper);
    SubscribeWhileEnabled<GameEvent::OnToggleTunnelCamera>(this,
                                                           &CameraManager::OnToggleTunnelCamera);
}

void CameraManager::OnDisable() {
    // Both tweens started by Initialize capture `this` and carry it as their target, so this one
    // call ends whichever is pending.
    Engine::Tweens::KillTarget(this);
}

void CameraManager::ResetCamera() {
    if (!_target) return;
    Vector3 p = _target->GetTransform().Position();
    _followXPosition = p.x;
    GetTransform().SetPosition(p + _startOffset);
    // Speed left over from earlier damping would pull the camera away from the place just set.
    velocity = {};
}

void CameraManager::Initialize(GameSO* /*gameData*/) {
    Engine::Tweens::DelayedCall(1.0f,
                                [this] {
                                    _isMoving = true;
                                    // The normal value is saved before it is overwritten, because
                                    // the tween runs on `_smoothTime` itself: by default from 0.2
                                    // back to 0.25.
                                    _originalSmoothTime = _smoothTime;
                                    _smoothTime = _startSmoothTime;
                                    Engine::Tweens::To([this] { return _smoothTime; },
                                                       [this](float v) { _smoothTime = v; },
                                                       _originalSmoothTime, 1.2f)
                                        .SetEase(Engine::Ease::OutQuart)
                                        .SetTarget(this);
                                })
        .SetUnscaled()
        .SetTarget(this);
}

void CameraManager::OnChangedLane(float laneXPosition) {
    if (!_target) return;
    float startX = _target->StartX();
    // Only the side counts, not the distance: with startX 0 and the default offset, a lane at x =
    // 2 gives 0.5.
    if (laneXPosition < -0.01f)
        _followXPosition = startX - _maximumXOffset;
    else if (laneXPosition > 0.01f)
        _followXPosition = startX + _maximumXOffset;
    else
        _followXPosition = startX;
}

void CameraManager::LateUpdate() {
    if (!_isMoving || !_target) return;
    Vector3 t = _target->GetTransform().Position();
    // The tunnel wins over a bumper launch. With the defaults the goal is 1.5 above the lowest
    // point in a tunnel and 3 outside.
    float height = _inTunnel    ? _target->LowestPoint().y - _heightRemoved
                   : _followAtY ? t.y
                                : _target->LowestPoint().y;
    float x = _followAtX ? t.x : _followXPosition;
    Vector3 goal = Vector3{x, height, t.z} + _offset;
    Vector3 c = GetTransform().Position();
    float dt = Engine::Time::DeltaTime();
    // Forward motion is followed exactly, so the runner never drifts in the view.
    c.x = SmoothDamp(c.x, goal.x, velocity.x, _smoothTime, dt);
    c.y = SmoothDamp(c.y, goal.y, velocity.y, _smoothTime, dt);
    c.z = goal.z;
    GetTransform().SetPosition(c);
}

}  // namespace Velmora::Runner

/*
 * Animates one dot that loops from a start point to the next while fading in or out; Update
 * advances the time from which Position and Scale are computed.
 */
#include "client/games/bubble/aim_dot.hpp"

#include <algorithm>
#include <cmath>

namespace Velmora::Bubble {

void AimDot::Place(Engine::Vector2 startPoint, Engine::Vector2 nextPoint, float startScale,
                   float endScale, float duration) {
    _startPoint = startPoint;
    _nextPoint = nextPoint;
    _startScale = startScale;
    _endScale = endScale;
    // Progress and Update divide by this, so zero or negative durations are replaced.
    _durationAnim = duration > 0.0f ? duration : 0.4f;
}

void AimDot::Show() {
    if (_isShown) return;
    _isShown = true;
    // A dot shown again in mid-fade keeps its place instead of jumping back to the start.
    if (alpha_ <= 0.0f) _elapsedTime = 0.0f;
}

void AimDot::Hide() {
    _isShown = false;
}

void AimDot::Update(float deltaTime) {
    float fade = deltaTime / kFadeSeconds;
    alpha_ = std::clamp(alpha_ + (_isShown ? fade : -fade), 0.0f, 1.0f);
    if (!IsVisible()) return;
    // The remainder carries over: 0.3 plus 0.2 with a duration of 0.4 gives 0.1.
    _elapsedTime = std::fmod(_elapsedTime + deltaTime, _durationAnim);
}

float AimDot::Progress() const {
    return std::clamp(_elapsedTime / _durationAnim, 0.0f, 1.0f);
}

Engine::Vector2 AimDot::Position() const {
    return Engine::Vector2::Lerp(_startPoint, _nextPoint, Progress());
}

float AimDot::Scale() const {
    return _startScale + (_endScale - _startScale) * Progress();
}

}  // namespace Velmora::Bubble

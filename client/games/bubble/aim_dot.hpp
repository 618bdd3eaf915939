#pragma once

#include "engine/math/vector.hpp"

namespace Velmora::Bubble {

// One dot of the aim line: it moves from its place to the next dot's place while
// scaling, then jumps back, over and over; it fades in and out over 0.1 s.
class AimDot {
  public:
    static constexpr float kFadeSeconds = 0.1f;

    // Sets the dot's stretch of the line; the running animation keeps its phase.
    void Place(Engine::Vector2 startPoint, Engine::Vector2 nextPoint, float startScale,
               float endScale, float duration);
    void Show();
    void Hide();
    void Update(float deltaTime);

    bool IsShown() const { return _isShown; }
    bool IsVisible() const { return alpha_ > 0.0f; }
    float Alpha() const { return alpha_; }
    Engine::Vector2 Position() const;
    float Scale() const;

  private:
    float Progress() const;

    Engine::Vector2 _startPoint{};
    Engine::Vector2 _nextPoint{};
    float _startScale = 1.0f;
    float _endScale = 1.0f;
    float _elapsedTime = 0.0f;
    float _durationAnim = 0.4f;
    bool _isShown = false;
    float alpha_ = 0.0f;
};

}  // namespace Velmora::Bubble

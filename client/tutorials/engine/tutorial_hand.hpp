#pragma once

#include <optional>

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"
#include "engine/tween/sequence.hpp"

namespace Velmora {

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

// The pointing hand of a game tutorial: an endless loop on real time that shows a swipe from
// one screen point to another, or a tap on one. Starting a gesture kills the running one.
class TutorialHand : public Engine::Component {
  public:
    // The hand draws its tip this far right and below the point it shows (canvas units).
    static constexpr Engine::Vector2 kTipOffset{30.0f, -30.0f};

    void SetImage(Engine::Image* image) { image_ = image; }
    void PlaySwipe(Engine::Vector2 fromScreen, Engine::Vector2 toScreen);
    void PlayTap(Engine::Vector2 screen);
    void Stop();
    bool IsPlaying() const { return _sequence.IsActive(); }
    // Screen points of the gesture shown (a tap starts and ends on the same point).
    std::optional<Engine::Vector2> Start() const { return start_; }
    std::optional<Engine::Vector2> Target() const { return target_; }

    void OnDisable() override { Stop(); }
    void OnDestroy() override;

  private:
    Engine::RectTransform* Prepare(Engine::Vector2 fromScreen, Engine::Vector2 toScreen);

    Engine::Image* image_ = nullptr;
    Engine::Sequence _sequence;
    std::optional<Engine::Vector2> start_;
    std::optional<Engine::Vector2> target_;
};

}  // namespace Velmora

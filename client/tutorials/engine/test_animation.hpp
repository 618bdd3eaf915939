#pragma once

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"
#include "engine/tween/sequence.hpp"

namespace Velmora {

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

// A pointer that shows a gesture in a loop while enabled (real time): it appears, makes its
// gesture, grows and fades out, then starts again from where it began.
class TestAnimation : public Engine::Component {
  public:
    enum class Gesture { Default, Second, Third, King, Click };

    void SetImage(Engine::Image* image) { testImage = image; }
    void SetGesture(Gesture gesture) { gesture_ = gesture; }
    bool IsPlaying() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Stops the loop and hides the pointer (the tutorial's reset).
    void ResetGame();

  private:
    void Play();
    void Stop();
    void AppendGesture(Engine::RectTransform& rect);

    Engine::Image* testImage = nullptr;
    Engine::Sequence _sequence;
    Engine::Vector2 _initialPosition;
    Gesture gesture_ = Gesture::Default;
};

}  // namespace Velmora

#pragma once

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

namespace Velmora {

namespace Engine {
class RawImage;
}

// Scrolls a picture's texture offset each frame by -(normalised direction) x frame time x speed.
// With no direction set it stands still.
class ScrollingBackgroundUI : public Engine::Component {
  public:
    void SetImage(Engine::RawImage* image) { _imageToScroll = image; }
    void SetSpeed(float speed) { _speed = speed; }
    void SetDirection(Engine::Vector2 direction) { _direction = direction; }

    void Update() override;

  private:
    Engine::RawImage* _imageToScroll = nullptr;
    float _speed = 0.2f;
    Engine::Vector2 _direction{};
};

}  // namespace Velmora

#pragma once

#include "engine/core/component.hpp"
#include "engine/tween/tween_handle.hpp"

namespace Velmora::Runner {

// A coin on a trail: it turns about its vertical axis without end.
class Coin : public Engine::Component {
  public:
    float _rotationDuration = 2.0f;

    void StartRotation(float delay);
    void OnDisable() override;

  private:
    Engine::TweenHandle rotation_;
};

}  // namespace Velmora::Runner

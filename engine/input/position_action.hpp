#pragma once

#include "engine/math/vector.hpp"

namespace Velmora::Engine {

// The touch position in screen pixels ((0, 0) top-left); keeps the last position after release.
class PositionAction {
  public:
    void Enable() { enabled_ = true; }
    void Disable() { enabled_ = false; }
    bool IsEnabled() const { return enabled_; }
    Vector2 Read() const { return position_; }

    void SetPosition(Vector2 position) { position_ = position; }

  private:
    bool enabled_ = false;
    Vector2 position_;
};

}  // namespace Velmora::Engine

#pragma once

#include "engine/core/component.hpp"

namespace Velmora::Engine {
class Camera;
}

namespace Velmora::Match3 {

// Stretches the sprite on its object over a camera's view (the board's shadows): centred on
// the view, scaled alike on all three axes so the picture reaches past the view's edges
// whatever the board and the screen's aspect.
class FitSpriteToCameraFrame : public Engine::Component {
  public:
    // How many of the picture's pixels make one world unit.
    float _pixelsPerUnit = 100.0f;

    // The sprite's height in world units (its pixel height over _pixelsPerUnit); 0 without
    // a sprite renderer or a picture.
    float SpriteWorldHeight() const;
    // 4 x orthographic size x tan(field of view / 2) over the sprite's world height.
    static float ScaleFor(const Engine::Camera& camera, float spriteWorldHeight);

    void Fit(const Engine::Camera& camera);
};

}  // namespace Velmora::Match3

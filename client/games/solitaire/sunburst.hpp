#pragma once

#include "engine/ui/graphic.hpp"

namespace Velmora::Solitaire {

// Soft rays from the centre of the element's rectangle to the circle that fits round it,
// fading out towards their tips. Drawn as triangles, so it turns with its element.
class Sunburst : public Engine::Graphic {
  public:
    Sunburst() { raycastTarget_ = false; }

    void SetRays(int rays) { rays_ = rays < 1 ? 1 : rays; }
    int Rays() const { return rays_; }

    void Draw(Engine::UiDrawContext& context) override;

  private:
    int rays_ = 12;
};

}  // namespace Velmora::Solitaire

#pragma once

#include "engine/render/image_buffer.hpp"

namespace Velmora::Match3 {

// The painted gems. Each colour type has its own colour from a palette colour-blind
// players can tell apart and its own silhouette (circle, diamond, square, triangle,
// hexagon, star, ...), so no two types rely on colour alone. Bonus types are drawn as
// marked pieces: the line bonus a striped bar, the colour bonus a many-coloured wheel.
class GemArt {
  public:
    static constexpr int kSize = 96;

    static Engine::ImageBuffer Paint(int gemType);
    static Engine::ImageBuffer PaintCell(bool dark);
    // The board's shadow: clear in the middle, darkening toward the edges.
    static Engine::ImageBuffer PaintShadow();
    static Engine::Color ColourOf(int gemType);
};

}  // namespace Velmora::Match3

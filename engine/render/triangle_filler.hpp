#pragma once

#include <cstdint>
#include <span>

#include "engine/render/renderer.hpp"

namespace Velmora::Engine {

// 32-bit pixels in memory, 0xAARRGGBB each, rows pitch pixels apart.
struct PixelFrame {
    std::uint32_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

// Pixel rows and columns [left, right) x [top, bottom) that drawing may touch.
struct PixelClip {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Fills plain-coloured triangles straight into a frame in memory, colours blended across each
// triangle and over the frame as the software renderer does, but a row span at a time instead
// of a scratch surface and a blit per triangle. A pixel belongs to a triangle when its centre is
// inside; one on an edge shared by two triangles belongs to one of them only (the top-left
// rule), so a fan of translucent triangles shows no seams.
class TriangleFiller {
  public:
    static void Fill(const PixelFrame& frame, const PixelClip& clip,
                     std::span<const Vertex> vertices, std::span<const int> indices);
};

}  // namespace Velmora::Engine

#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/math/vector.hpp"

namespace Velmora::Engine {

// An RGBA picture in memory (row-major, top row first, non-premultiplied). Generated art is
// painted here with smooth edges and then turned into a texture by the renderer.
class ImageBuffer {
  public:
    ImageBuffer() = default;
    ImageBuffer(int width, int height, Color fill = Color::Clear());

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    // Blends color over the pixel with the given coverage in [0, 1].
    void BlendPixel(int x, int y, Color color, float coverage);

    // Shapes in pixel coordinates, with one pixel of anti-aliased edge.
    void FillCircle(Vector2 center, float radius, Color color);
    void FillRing(Vector2 center, float outerRadius, float innerRadius, Color color);
    void FillRoundedRect(float x, float y, float width, float height, float radius, Color color);
    // A convex or concave polygon, filled by the even-odd rule with 4x4 supersampling.
    void FillPolygon(const std::vector<Vector2>& points, Color color);
    // A regular star with the given number of points, pointing up.
    void FillStar(Vector2 center, float outerRadius, float innerRadius, int points, Color color);
    // Vertical gradient over the whole picture, keeping each pixel's alpha.
    void TintVertical(Color top, Color bottom);

    bool SavePng(const std::filesystem::path& path) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace Velmora::Engine

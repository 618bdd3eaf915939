/*
 * Rasterises simple antialiased shapes into an in-memory array of 8-bit RGBA pixels and writes the
 * result as a PNG. Each shape works out how much of a pixel it covers and hands that to
 * BlendPixel, which reads the old colour through GetPixel and stores the mix through SetPixel.
 * Those two do the clipping, so shapes may hang over the edges. A circle is drawn as a ring
 * without a hole, and a star as a polygon.
 */
#include "engine/render/image_buffer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/log/log.hpp"

namespace Velmora::Engine {
namespace {

std::uint8_t ToByte(float v) {
    // Rounds to the nearest step instead of truncating: 0.5 becomes 127.5 and is stored as 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Where the polygon's edges cross the row py, in increasing order (even-odd rule: a point of
// the row is inside when an odd number of crossings lie to its right).
void RowCrossings(const std::vector<Vector2>& points, float py, std::vector<float>& out) {
    out.clear();
    // j trails i and starts at the last point, so the edge that closes the polygon is included.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vector2& a = points[i];
        const Vector2& b = points[j];
        // A point exactly on the row counts as not below it, so a vertex shared by two edges is
        // not counted twice by mistake. Horizontal edges fail the test too, which keeps the
        // divisor from being zero.
        if ((a.y > py) != (b.y > py)) out.push_back((b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x);
    }
    std::sort(out.begin(), out.end());
}

// Needs the crossings sorted, as RowCrossings leaves them. With crossings 2 and 6, px 4 has one to
// its right and is inside, while px 1 has two and is outside.
bool OddCrossingsRightOf(const std::vector<float>& sortedCrossings, float px) {
    const auto right = std::upper_bound(sortedCrossings.begin(), sortedCrossings.end(), px);
    return ((sortedCrossings.end() - right) & 1) != 0;
}

}  // namespace

// Negative sizes become 0. The pixel array is sized from width_ and height_, so the class must
// declare both before pixels_.
ImageBuffer::ImageBuffer(int width, int height, Color fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * height_ * 4) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, fill);
}

Color ImageBuffer::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void ImageBuffer::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

// Source-over blending with colours not premultiplied by alpha, hence the division by outA. An
// opaque colour at coverage 0.5 over a fully transparent pixel keeps its full colour and gets
// alpha 0.5.
void ImageBuffer::BlendPixel(int x, int y, Color c, float coverage) {
    float a = std::clamp(coverage, 0.0f, 1.0f) * c.a;
    if (a <= 0.0f) return;
    Color d = GetPixel(x, y);
    float outA = a + d.a * (1.0f - a);
    if (outA <= 0.0f) return;
    auto mix = [&](float s, float t) { return (s * a + t * d.a * (1.0f - a)) / outA; };
    SetPixel(x, y, {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), outA});
}

void ImageBuffer::FillCircle(Vector2 center, float radius, Color color) {
    FillRing(center, radius, 0.0f, color);
}

void ImageBuffer::FillRing(Vector2 center, float outer, float inner, Color color) {
    int x0 = static_cast<int>(std::floor(center.x - outer - 1));
    int x1 = static_cast<int>(std::ceil(center.x + outer + 1));
    int y0 = static_cast<int>(std::floor(center.y - outer - 1));
    int y1 = static_cast<int>(std::ceil(center.y + outer + 1));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float d = Vector2::Distance({x + 0.5f, y + 0.5f}, center);
            // Coverage falls from 1 to 0 across one pixel centred on the rim: a pixel centre
            // exactly on the radius gets 0.5.
            float coverage = std::clamp(outer - d + 0.5f, 0.0f, 1.0f);
            // Skipped without a hole, since at d = 0 the factor would be 0.5 and leave a faint
            // spot in the middle of a circle.
            if (inner > 0.0f) coverage *= std::clamp(d - inner + 0.5f, 0.0f, 1.0f);
            BlendPixel(x, y, color, coverage);
        }
    }
}

void ImageBuffer::FillRoundedRect(float rx, float ry, float w, float h, float radius, Color color) {
    // Limiting the radius to half the shorter side keeps the bounds of the clamps below in order.
    radius = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    for (int y = static_cast<int>(std::floor(ry)); y < static_cast<int>(std::ceil(ry + h)); ++y) {
        for (int x = static_cast<int>(std::floor(rx)); x < static_cast<int>(std::ceil(rx + w));
             ++x) {
            float px = x + 0.5f;
            float py = y + 0.5f;
            // (cx, cy) is the nearest point of the rectangle shrunk by radius, so one distance
            // test serves both the straight sides and the round corners.
            float cx = std::clamp(px, rx + radius, rx + w - radius);
            float cy = std::clamp(py, ry + radius, ry + h - radius);
            float d = Vector2::Distance({px, py}, {cx, cy});
            float edge = std::min({px - rx, rx + w - px, py - ry, ry + h - py});
            // With no radius, d is 0 everywhere inside and would give only half coverage, so the
            // distance to the nearest side is used instead.
            float coverage = radius > 0.0f ? std::clamp(radius - d + 0.5f, 0.0f, 1.0f)
                                           : std::clamp(edge + 0.5f, 0.0f, 1.0f);
            BlendPixel(x, y, color, coverage);
        }
    }
}

void ImageBuffer::FillPolygon(const std::vector<Vector2>& points, Color color) {
    if (points.size() < 3) return;
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Vector2& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Each sample row's edge crossings are found once, not again for every sample of it.
    std::array<std::vector<float>, 4> crossings;
    for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y) {
        for (int sy = 0; sy < 4; ++sy) {
            // Four sample rows per pixel, at 0.125, 0.375, 0.625 and 0.875 of its height; with
            // four samples across, coverage comes in sixteenths, so 8 hits give 0.5.
            RowCrossings(points, y + (sy + 0.5f) / 4.0f, crossings[static_cast<std::size_t>(sy)]);
        }
        for (int x = static_cast<int>(std::floor(minX)); x <= static_cast<int>(std::ceil(maxX));
             ++x) {
            int hits = 0;
            for (const std::vector<float>& row : crossings)
                for (int sx = 0; sx < 4; ++sx)
                    if (OddCrossingsRightOf(row, x + (sx + 0.5f) / 4.0f)) ++hits;
            BlendPixel(x, y, color, hits / 16.0f);
        }
    }
}

void ImageBuffer::FillStar(Vector2 center, float outer, float inner, int count, Color color) {
    std::vector<Vector2> points;
    for (int i = 0; i < count * 2; ++i) {
        // Starts at the top, as y grows downwards, and alternates outer and inner points. A count
        // of 5 gives 10 points, 36 degrees apart; a count of 0 adds none, and FillPolygon then
        // draws nothing.
        float angle = -3.14159265f / 2.0f + i * 3.14159265f / count;
        float r = (i % 2 == 0) ? outer : inner;
        points.push_back({center.x + std::cos(angle) * r, center.y + std::sin(angle) * r});
    }
    FillPolygon(points, color);
}

void ImageBuffer::TintVertical(Color top, Color bottom) {
    for (int y = 0; y < height_; ++y) {
        // Runs from 0 in the first row to 1 in the last; a single row takes 0 to avoid dividing by
        // zero.
        float t = height_ > 1 ? static_cast<float>(y) / (height_ - 1) : 0.0f;
        Color tint = Color::Lerp(top, bottom, t);
        for (int x = 0; x < width_; ++x) {
            Color p = GetPixel(x, y);
            SetPixel(x, y, {p.r * tint.r, p.g * tint.g, p.b * tint.b, p.a});
        }
    }
}

bool ImageBuffer::SavePng(const std::filesystem::path& path) const {
    if (width_ == 0 || height_ == 0) {
        Log::Error("cannot save an empty picture to " + path.string());
        return false;
    }
    // The surface borrows pixels_ without copying, so it must not outlive this buffer, and freeing
    // it leaves the pixels alone. RGBA32 means the byte order R, G, B, A on every platform,
    // matching SetPixel.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels_.data()), width_,
                                           height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("picture surface failed: ") + SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.string().c_str()) == 0;
    if (!ok) Log::Error("cannot write " + path.string() + ": " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace Velmora::Engine

/*
 * Paints the board's pictures in code, with shapes drawn back to front into an image buffer that
 * is returned by value. Paint sizes its shapes from the image's centre and a radius of 0.42 of its
 * side, so most proportions follow kSize, while rim widths are fixed in pixels. Negative gem types
 * take their own early branches, and the others pick a silhouette and a palette colour from the
 * type modulo seven.
 */
#include "client/games/match3/gem_art.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Velmora::Match3 {
namespace {

using Engine::Color;
using Engine::ImageBuffer;
using Engine::Vector2;

constexpr float kPi = 3.14159265f;

Color Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

// Okabe-Ito colours, told apart under the common colour-vision deficiencies.
const std::array<Color, 7> kPalette{
    Rgb(213, 94, 0),     // vermillion
    Rgb(240, 228, 66),   // yellow
    Rgb(0, 114, 178),    // blue
    Rgb(0, 158, 115),    // bluish green
    Rgb(86, 180, 233),   // sky blue
    Rgb(204, 121, 167),  // reddish purple
    Rgb(230, 159, 0),    // orange
};

// Corners of a regular polygon. The sine is subtracted, so a turn of half pi puts the first corner
// at the smallest y, straight above the centre in an image whose rows run downward.
std::vector<Vector2> Regular(Vector2 centre, float radius, int sides, float turn) {
    std::vector<Vector2> points;
    for (int i = 0; i < sides; ++i) {
        const float a = turn + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
        points.push_back({centre.x + radius * std::cos(a), centre.y - radius * std::sin(a)});
    }
    return points;
}

Color Darker(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

// The darker outer shape must go first: the inner one is painted over it and leaves only a rim
// showing.
void Outlined(ImageBuffer& img, const std::vector<Vector2>& outer,
              const std::vector<Vector2>& inner, Color colour) {
    img.FillPolygon(outer, Darker(colour, 0.45f));
    img.FillPolygon(inner, colour);
}

}  // namespace

// Types past the palette wrap round, so 7 gets the colour of 0. The negative test has to come
// first, since a negative type cast to size_t would become a huge index.
Color GemArt::ColourOf(int gemType) {
    if (gemType < 0) return Color::White();
    return kPalette[static_cast<std::size_t>(gemType) % kPalette.size()];
}

ImageBuffer GemArt::Paint(int gemType) {
    ImageBuffer img(kSize, kSize);
    const Vector2 c{kSize * 0.5f, kSize * 0.5f};
    const float r = kSize * 0.42f;
    const Color colour = ColourOf(gemType);
    if (gemType == -1) {
        // Line bonus: a pale bar with dark stripes, in a white ring.
        img.FillCircle(c, r + 2.0f, Rgb(40, 40, 48));
        img.FillCircle(c, r - 2.0f, Rgb(250, 250, 250));
        img.FillRoundedRect(c.x - r * 0.85f, c.y - r * 0.3f, r * 1.7f, r * 0.6f, r * 0.3f,
                            Rgb(40, 40, 48));
        // Five stripes centred on the bar, 0.3 r apart and 0.14 r wide: with r = 40.3 that is
        // about 12 pixels apart and 5.6 wide.
        for (int i = -2; i <= 2; ++i) {
            img.FillRoundedRect(c.x + static_cast<float>(i) * r * 0.3f - r * 0.07f, c.y - r * 0.22f,
                                r * 0.14f, r * 0.44f, 2.0f, Rgb(250, 250, 250));
        }
        return img;
    }
    if (gemType < 0) {
        // Colour bonus: a wheel of every colour around a white star.
        img.FillCircle(c, r + 2.0f, Rgb(40, 40, 48));
        const int slices = static_cast<int>(kPalette.size());
        for (int i = 0; i < slices; ++i) {
            const float a0 = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(slices);
            const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / static_cast<float>(slices);
            // Each slice is a fan: the centre, then seven points along its arc. Seven slices span
            // about 51 degrees each, so one step is about 8.6 degrees, short enough for the rim to
            // look round.
            std::vector<Vector2> slice{c};
            for (int s = 0; s <= 6; ++s) {
                const float a = a0 + (a1 - a0) * static_cast<float>(s) / 6.0f;
                slice.push_back({c.x + (r - 2.0f) * std::cos(a), c.y - (r - 2.0f) * std::sin(a)});
            }
            img.FillPolygon(slice, kPalette[static_cast<std::size_t>(i)]);
        }
        img.FillStar(c, r * 0.55f, r * 0.25f, 5, Rgb(250, 250, 250));
        return img;
    }
    switch (gemType % 7) {
        case 0:  // circle
            img.FillCircle(c, r, Darker(colour, 0.45f));
            img.FillCircle(c, r - 5.0f, colour);
            img.FillCircle({c.x - r * 0.3f, c.y - r * 0.3f}, r * 0.18f, Rgb(255, 235, 220));
            break;
        case 1:  // diamond
            Outlined(img, Regular(c, r, 4, kPi * 0.5f), Regular(c, r - 7.0f, 4, kPi * 0.5f),
                     colour);
            break;
        case 2:  // rounded square
            img.FillRoundedRect(c.x - r * 0.8f, c.y - r * 0.8f, r * 1.6f, r * 1.6f, 12.0f,
                                Darker(colour, 0.45f));
            img.FillRoundedRect(c.x - r * 0.8f + 5.0f, c.y - r * 0.8f + 5.0f, r * 1.6f - 10.0f,
                                r * 1.6f - 10.0f, 9.0f, colour);
            break;
        case 3:  // triangle
            // A triangle reaches r above its centre but only r / 2 below it, so the centre is
            // lowered a little to make the piece look centred.
            Outlined(img, Regular({c.x, c.y + r * 0.12f}, r, 3, kPi * 0.5f),
                     Regular({c.x, c.y + r * 0.12f}, r - 9.0f, 3, kPi * 0.5f), colour);
            break;
        case 4:  // hexagon
            Outlined(img, Regular(c, r, 6, 0.0f), Regular(c, r - 6.0f, 6, 0.0f), colour);
            break;
        case 5:  // star
            img.FillStar(c, r, r * 0.5f, 5, Darker(colour, 0.45f));
            img.FillStar(c, r - 6.0f, r * 0.5f - 4.0f, 5, colour);
            break;
        default:  // ring
            img.FillRing(c, r, r * 0.45f, Darker(colour, 0.45f));
            // The coloured ring is inset by 5 pixels from both edges, which leaves a dark rim
            // outside and around the hole.
            img.FillRing(c, r - 5.0f, r * 0.45f + 5.0f, colour);
            break;
    }
    return img;
}

ImageBuffer GemArt::PaintCell(bool dark) {
    ImageBuffer img(32, 32);
    const Color tile = dark ? Color{0.16f, 0.18f, 0.30f, 1.0f} : Color{0.20f, 0.22f, 0.36f, 1.0f};
    // A one-pixel margin stays unpainted on each side, so neighbouring tiles are set apart by a
    // thin line.
    img.FillRoundedRect(1.0f, 1.0f, 30.0f, 30.0f, 4.0f, tile);
    return img;
}

ImageBuffer GemArt::PaintShadow() {
    constexpr int kShadowSize = 256;
    constexpr float kClearRadius = 0.3f;
    constexpr float kDarkRadius = 0.85f;
    constexpr float kDarkest = 0.7f;
    ImageBuffer img(kShadowSize, kShadowSize);
    const float half = kShadowSize * 0.5f;
    for (int y = 0; y < kShadowSize; ++y) {
        for (int x = 0; x < kShadowSize; ++x) {
            // Half a pixel is added to sample at the pixel's middle, which keeps dx and dy
            // symmetric about 0 and within -1 to 1.
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float t = std::clamp(
                (std::sqrt(dx * dx + dy * dy) - kClearRadius) / (kDarkRadius - kClearRadius), 0.0f,
                1.0f);
            // Smoothstep eases the alpha at both ends, so no edge shows where the shade starts or
            // stops. At distance 0.575, t is 0.5 and the alpha 0.7 x 0.5 = 0.35; from 0.85 outward
            // it stays at 0.7.
            img.SetPixel(x, y, {0.01f, 0.01f, 0.04f, kDarkest * t * t * (3.0f - 2.0f * t)});
        }
    }
    return img;
}

}  // namespace Velmora::Match3

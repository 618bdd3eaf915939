/*
 * Builds a card side as triangle fans in screen space and draws them as one mesh. Draw collects
 * every input of the shape in a key and rebuilds the mesh only when that key differs from the last
 * one. The parts go into the same buffers from back to front: halo rings, outline, then body.
 */
#include "client/games/solitaire/card_side.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/renderer.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Velmora::Solitaire {

using Engine::Color;
using Engine::Rect;
using Engine::Vector2;

namespace {

constexpr float kHalfPi = 1.5707963f;
constexpr int kCornerSteps = 6;
constexpr float kGlowReach = 18.0f;  // canvas units beyond the edge

Color Faded(Color color, float alpha) {
    color.a *= alpha;
    return color;
}

// A filled rounded rectangle in the element's own space, as a fan around its centre.
void AddRoundedRect(std::vector<Engine::Vertex>& vertices, std::vector<int>& indices,
                    const Engine::Matrix2D& toScreen, Rect local, float radius, Color color) {
    if (local.width <= 0.0f || local.height <= 0.0f || color.a <= 0.0f) return;
    // A radius above half the shorter side would make the corner arcs overlap, and a negative one,
    // as an outline wider than the corner gives, becomes a square corner.
    radius = std::clamp(radius, 0.0f, std::min(local.width, local.height) * 0.5f);
    const int centre = static_cast<int>(vertices.size());
    vertices.push_back({toScreen.Apply(local.Center()), color, {}});
    const Vector2 corners[4] = {{local.Right() - radius, local.y + radius},
                                {local.Right() - radius, local.Bottom() - radius},
                                {local.x + radius, local.Bottom() - radius},
                                {local.x + radius, local.y + radius}};
    const int first = static_cast<int>(vertices.size());
    // The corners follow the order of the angles: c = 0 sweeps from -90 to 0 degrees at the top
    // right, c = 1 from 0 to 90 at the bottom right. With 6 steps each arc has 7 points, so the
    // rim has 28.
    for (int c = 0; c < 4; ++c) {
        const float start = -kHalfPi + static_cast<float>(c) * kHalfPi;
        for (int i = 0; i <= kCornerSteps; ++i) {
            const float angle = start + kHalfPi * static_cast<float>(i) / kCornerSteps;
            const Vector2 p{corners[c].x + std::cos(angle) * radius,
                            corners[c].y + std::sin(angle) * radius};
            vertices.push_back({toScreen.Apply(p), color, {}});
        }
    }
    const int count = static_cast<int>(vertices.size()) - first;
    // The modulo joins the last rim point to the first, which closes the fan.
    for (int i = 0; i < count; ++i)
        indices.insert(indices.end(), {centre, first + i, first + (i + 1) % count});
}

Rect Grown(Rect r, float by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}

}  // namespace

void CardSide::SetGlow(Color color, float strength) {
    glowColor_ = color;
    glowStrength_ = std::clamp(strength, 0.0f, 1.0f);
}

void CardSide::Draw(Engine::UiDrawContext& context) {
    Engine::RectTransform* rect = GetRect();
    if (!rect) return;
    const MeshKey key{context.ToScreen(*rect), rect->LocalRect(), color_,
                      outlineColor_,           glowColor_,        cornerRadius_,
                      outlineWidth_,           glowStrength_,     context.alpha};
    // The first draw has no key yet and so builds as well. The key must hold each value that
    // BuildMesh uses, or a change to it would leave the old triangles on screen.
    if (!meshKey_ || !(*meshKey_ == key)) {
        BuildMesh(key);
        meshKey_ = key;
    }
    if (!indices_.empty()) context.renderer.DrawMesh(vertices_, indices_);
}

void CardSide::BuildMesh(const MeshKey& key) {
    vertices_.clear();
    indices_.clear();
    const Engine::Matrix2D& toScreen = key.toScreen;
    const Rect local = key.local;
    // Rings of falling opacity outside the shape, the widest first.
    for (int ring = 3; key.glowStrength > 0.0f && ring >= 1; --ring) {
        // Ring 3 reaches 18 units out at 0.15 of the glow strength, ring 1 only 6 units at 0.45,
        // so where the rings overlap near the edge the halo is densest.
        const float grow = kGlowReach * static_cast<float>(ring) / 3.0f;
        const float alpha = key.alpha * key.glowStrength * (0.45f / static_cast<float>(ring));
        AddRoundedRect(vertices_, indices_, toScreen, Grown(local, grow), key.cornerRadius + grow,
                       Faded(key.glowColor, alpha));
    }
    Rect body = local;
    // The outline is a full shape in its own colour that the smaller body then covers, leaving a
    // border of outlineWidth. The body's radius shrinks by the same width, say 12 to 10 for a
    // width of 2, so both curves share their centres.
    if (key.outlineWidth > 0.0f) {
        AddRoundedRect(vertices_, indices_, toScreen, local, key.cornerRadius,
                       Faded(key.outlineColor, key.alpha));
        body = Grown(local, -key.outlineWidth);
    }
    AddRoundedRect(vertices_, indices_, toScreen, body, key.cornerRadius - key.outlineWidth,
                   Faded(key.color, key.alpha));
}

}  // namespace Velmora::Solitaire

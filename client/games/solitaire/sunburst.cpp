/*
 * Builds the rays as one triangle mesh at each draw, all sharing a centre vertex in the element's
 * colour; the fade comes from blending towards tips with zero alpha.
 */
#include "client/games/solitaire/sunburst.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/renderer.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Velmora::Solitaire {

void Sunburst::Draw(Engine::UiDrawContext& context) {
    Engine::RectTransform* rect = GetRect();
    if (!rect || color_.a <= 0.0f) return;
    const Engine::Matrix2D toScreen = context.ToScreen(*rect);
    const Engine::Rect local = rect->LocalRect();
    const Engine::Vector2 centre{local.x + local.width * 0.5f, local.y + local.height * 0.5f};
    const float radius = std::max(local.width, local.height) * 0.5f;
    Engine::Color inner = color_;
    inner.a *= context.alpha;
    const Engine::Color outer{color_.r, color_.g, color_.b, 0.0f};
    // Each ray takes half of its slice of the circle; the gaps between them stay clear.
    const float slice = 6.2831853f / static_cast<float>(rays_);
    std::vector<Engine::Vertex> vertices;
    std::vector<int> indices;
    vertices.push_back({toScreen.Apply(centre), inner, {}});
    // With 12 rays a slice is 30 degrees and a ray 15, so ray 1 runs from 30 to 45 degrees.
    // SetRays keeps the count at 1 or more, so the division above holds.
    for (int i = 0; i < rays_; ++i) {
        const float from = slice * static_cast<float>(i);
        const float to = from + slice * 0.5f;
        for (float angle : {from, to}) {
            const Engine::Vector2 tip{centre.x + std::cos(angle) * radius,
                                      centre.y + std::sin(angle) * radius};
            vertices.push_back({toScreen.Apply(tip), outer, {}});
        }
        // Vertex 0 is the centre and each ray adds two tips: ray 0 uses 0, 1, 2 and ray 1 uses 0,
        // 3, 4.
        indices.insert(indices.end(), {0, 1 + 2 * i, 2 + 2 * i});
    }
    context.renderer.DrawMesh(vertices, indices);
}

}  // namespace Velmora::Solitaire

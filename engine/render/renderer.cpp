/*
 * Tessellates the renderer's shapes into coloured, untextured triangles. Round shapes begin as
 * points along the edge; a fill fans them out from a centre vertex, while an outline pairs them
 * with an inner edge to form a closed band. Each of these leaves in a single DrawMesh call,
 * whereas OutlineRect makes do with four FillRect calls.
 */
#include "engine/render/renderer.hpp"

#include <algorithm>
#include <cmath>

namespace Velmora::Engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Appends a fan around the first vertex for a convex outline.
void AppendFan(std::vector<Vertex>& vertices, std::vector<int>& indices, Vector2 center,
               const std::vector<Vector2>& outline, const std::vector<Color>& colors,
               Color centerColor) {
    // Indices are offset by the vertices already present, so a fan can follow other triangles.
    // colors needs an entry per outline point, as it is read unchecked.
    int base = static_cast<int>(vertices.size());
    vertices.push_back({center, centerColor, {}});
    for (std::size_t i = 0; i < outline.size(); ++i)
        vertices.push_back({outline[i], colors[i], {}});
    int n = static_cast<int>(outline.size());
    for (int i = 0; i < n; ++i) {
        indices.push_back(base);
        indices.push_back(base + 1 + i);
        // The modulo closes the fan: with 12 points the last triangle joins point 11 to point 0.
        indices.push_back(base + 1 + (i + 1) % n);
    }
}

int CornerSteps(float radius) {
    return std::max(2, Renderer::CircleSegments(radius) / 4);
}

// steps per corner; by default as many as the radius needs.
std::vector<Vector2> RoundedOutline(const Rect& r, float radius, int steps = 0) {
    // Half the shorter side is the limit, or corners would overlap: 100x40 asked for radius 30
    // gets 20. Callers keep out negative sizes, which clamp can't take.
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    std::vector<Vector2> points;
    if (steps <= 0) steps = CornerSteps(radius);
    const Vector2 corners[4] = {{r.Right() - radius, r.y + radius},
                                {r.Right() - radius, r.Bottom() - radius},
                                {r.x + radius, r.Bottom() - radius},
                                {r.x + radius, r.y + radius}};
    for (int c = 0; c < 4; ++c) {
        // Angles run clockwise on screen because y grows downwards: corner 0, top right, starts at
        // -90 degrees (straight up), the next at 0.
        float start = -kPi / 2.0f + c * kPi / 2.0f;
        // Both ends of the arc are included, so each corner has steps + 1 points and the straight
        // sides join one arc to the next.
        for (int i = 0; i <= steps; ++i) {
            float a = start + (kPi / 2.0f) * i / steps;
            points.push_back(
                {corners[c].x + std::cos(a) * radius, corners[c].y + std::sin(a) * radius});
        }
    }
    return points;
}

}  // namespace

// Radius 40 gives 30 segments; 16 or less stays at 12, and 170 or more stops at 128.
int Renderer::CircleSegments(float radius) {
    return std::clamp(static_cast<int>(std::ceil(radius * 0.75f)), 12, 128);
}

void Renderer::OutlineRect(const Rect& r, Color color, float t) {
    FillRect({r.x, r.y, r.width, t}, color);
    FillRect({r.x, r.Bottom() - t, r.width, t}, color);
    // The sides fit between the top and bottom bars, so a translucent colour isn't laid twice at
    // the corners: height 50 with t = 4 leaves 42.
    FillRect({r.x, r.y + t, t, r.height - 2 * t}, color);
    FillRect({r.Right() - t, r.y + t, t, r.height - 2 * t}, color);
}

void Renderer::FillCircle(Vector2 center, float radius, Color color) {
    int n = CircleSegments(radius);
    std::vector<Vector2> outline;
    for (int i = 0; i < n; ++i) {
        float a = 2.0f * kPi * i / n;
        outline.push_back({center.x + std::cos(a) * radius, center.y + std::sin(a) * radius});
    }
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    AppendFan(vertices, indices, center, outline, std::vector<Color>(outline.size(), color), color);
    DrawMesh(vertices, indices);
}

void Renderer::OutlineCircle(Vector2 center, float radius, Color color, float thickness) {
    int n = CircleSegments(radius);
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    float inner = std::max(0.0f, radius - thickness);
    for (int i = 0; i < n; ++i) {
        float a = 2.0f * kPi * i / n;
        Vector2 dir{std::cos(a), std::sin(a)};
        vertices.push_back({center + dir * radius, color, {}});
        vertices.push_back({center + dir * inner, color, {}});
    }
    for (int i = 0; i < n; ++i) {
        // Even vertices are on the outer edge, odd ones on the inner. With n = 12 the last pair,
        // 22 and 23, connects back to 0 and 1.
        int a = i * 2, b = a + 1, c = ((i + 1) % n) * 2, d = c + 1;
        indices.insert(indices.end(), {a, b, c, b, d, c});
    }
    DrawMesh(vertices, indices);
}

void Renderer::FillRoundedRect(const Rect& r, float radius, Color color) {
    FillRoundedRectGradient(r, radius, color, color);
}

void Renderer::FillRoundedRectGradient(const Rect& r, float radius, Color top, Color bottom) {
    if (r.width <= 0 || r.height <= 0) return;
    std::vector<Vector2> outline = RoundedOutline(r, radius);
    std::vector<Color> colors;
    for (const Vector2& p : outline)
        colors.push_back(Color::Lerp(top, bottom, (p.y - r.y) / r.height));
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    // The centre sits at half height, so the halfway colour keeps the blend even.
    AppendFan(vertices, indices, r.Center(), outline, colors, Color::Lerp(top, bottom, 0.5f));
    DrawMesh(vertices, indices);
}

void Renderer::OutlineRoundedRect(const Rect& r, float radius, Color color, float thickness) {
    if (r.width <= 0 || r.height <= 0 || thickness <= 0) return;
    // Capped so that inner can't get a negative size: 100x40 with thickness 30 gets t = 20 and an
    // inner of 60x0.
    const float t = std::min(thickness, std::min(r.width, r.height) * 0.5f);
    const Rect inner{r.x + t, r.y + t, r.width - 2 * t, r.height - 2 * t};
    // Both edges with the same points per corner, so the band joins them point to point.
    const int steps = CornerSteps(radius);
    std::vector<Vector2> outside = RoundedOutline(r, radius, steps);
    // Taking t off the radius keeps the band evenly wide round the corners; at radius 0 the corner
    // is square but still has steps + 1 points, so inside[i] exists for each outside[i].
    std::vector<Vector2> inside = RoundedOutline(inner, std::max(0.0f, radius - t), steps);
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    const int n = static_cast<int>(outside.size());
    for (int i = 0; i < n; ++i) {
        vertices.push_back({outside[i], color, {}});
        vertices.push_back({inside[i], color, {}});
    }
    for (int i = 0; i < n; ++i) {
        int a = i * 2, b = a + 1, c = ((i + 1) % n) * 2, d = c + 1;
        indices.insert(indices.end(), {a, b, c, b, d, c});
    }
    DrawMesh(vertices, indices);
}

void Renderer::DrawLine(Vector2 from, Vector2 to, Color color, float thickness) {
    Vector2 dir = (to - from).Normalized();
    // Perpendicular to the line and half its thickness long; the ends are cut flat at from and to.
    Vector2 n{-dir.y * thickness * 0.5f, dir.x * thickness * 0.5f};
    Vertex v[4] = {
        {from + n, color, {}}, {from - n, color, {}}, {to - n, color, {}}, {to + n, color, {}}};
    int idx[6] = {0, 1, 2, 0, 2, 3};
    DrawMesh(v, idx);
}

}  // namespace Velmora::Engine

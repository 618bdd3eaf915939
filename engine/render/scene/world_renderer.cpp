/*
 * Draws the registered meshes and sprites through a camera, painting back to front because nothing
 * here tests depth per pixel. Components enter two shared lists in OnEnable and leave them in
 * OnDisable. Draw paints backdrop, meshes and sprites in that order, so a sprite covers a mesh
 * even when it is farther away. Mesh vertices go from local space to kept world positions, are
 * bent, projected, sorted as triangles and sent as one mesh, while sprites are placed by their
 * unbent centre.
 */
#include "engine/render/scene/world_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/scene/mesh_renderer.hpp"
#include "engine/render/scene/shader_globals.hpp"
#include "engine/render/scene/sprite_renderer.hpp"

namespace Velmora::Engine {
namespace {

// Created on first use, so registration works even during static initialisation. The pointers
// don't own their components, which must unregister before they are destroyed.
std::vector<SpriteRenderer*>& Sprites() {
    static std::vector<SpriteRenderer*> list;
    return list;
}

std::vector<MeshRenderer*>& Meshes() {
    static std::vector<MeshRenderer*> list;
    return list;
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

struct Triangle {
    Vertex v[3];
    float depth;
};

// Wholly beyond one edge of the screen: it would fill no pixel.
bool OffScreen(const Triangle& tri, Vector2 screen) {
    // The three corners must lie beyond the same edge: a triangle with one corner left of the
    // screen and another above it may still cross the picture.
    auto all = [&tri](auto outside) {
        return outside(tri.v[0].position) && outside(tri.v[1].position) &&
               outside(tri.v[2].position);
    };
    return all([](Vector2 p) { return p.x < 0.0f; }) ||
           all([&](Vector2 p) { return p.x > screen.x; }) ||
           all([](Vector2 p) { return p.y < 0.0f; }) ||
           all([&](Vector2 p) { return p.y > screen.y; });
}

// The bend of the frame: the globals and the camera read once, not once a vertex.
struct Bender {
    Vector3 curvature;
    float distance;
    float cameraZ;
    explicit Bender(const Camera& camera)
        : curvature(ShaderGlobals::GetVector("_Curvature")),
          distance(ShaderGlobals::GetFloat("_Distance")),
          cameraZ(camera.Position().z) {}
    Vector3 operator()(Vector3 world) const {
        if (curvature.x == 0.0f && curvature.y == 0.0f) return world;
        // Nothing moves up to distance ahead of the camera along z; past that the shift grows with
        // the square, so the bend starts without a kink. With curvature.x 0.001, distance 20 and a
        // point 50 ahead, beyond is 30 and y drops by 0.9.
        float beyond = std::max(0.0f, (world.z - cameraZ) - distance);
        float d2 = beyond * beyond;
        return {world.x + curvature.y * d2, world.y - curvature.x * d2, world.z};
    }
};

void DrawMeshes(Renderer& renderer, const Camera& camera) {
    std::vector<Triangle> triangles;
    std::vector<Vector3> screen;
    const Bender bend(camera);
    for (MeshRenderer* renderer3d : Meshes()) {
        const Mesh& mesh = renderer3d->GetMesh();
        const std::vector<Vector3>& world = renderer3d->WorldPositions();
        screen.resize(world.size());
        for (std::size_t i = 0; i < world.size(); ++i) {
            screen[i] = camera.WorldToScreen(bend(world[i]));
        }
        // The i + 2 bound leaves a trailing incomplete triple unread.
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            Triangle tri;
            float depth = 0.0f;
            bool visible = true;
            for (int k = 0; k < 3; ++k) {
                int index = mesh.indices[i + k];
                if (index < 0 || index >= static_cast<int>(screen.size())) {
                    visible = false;
                    break;
                }
                const Vector3& p = screen[index];
                // One corner at or before the near plane drops the whole triangle; it is not cut
                // at the plane.
                if (camera.GetProjection() == Camera::Projection::Perspective &&
                    p.z <= camera.NearPlane()) {
                    visible = false;
                    break;
                }
                Color c = index < static_cast<int>(mesh.colors.size()) ? mesh.colors[index]
                                                                       : Color::White();
                tri.v[k] = {{p.x, p.y}, Multiply(c, renderer3d->Tint()), {}};
                depth += p.z;
            }
            if (!visible || OffScreen(tri, renderer.ScreenSize())) continue;
            tri.depth = depth / 3.0f;
            triangles.push_back(tri);
        }
    }
    // Farthest first, so nearer triangles paint over them. The stable sort leaves equal depths in
    // registration and index order, so they don't swap between frames while the list stays the
    // same.
    std::stable_sort(triangles.begin(), triangles.end(),
                     [](const Triangle& a, const Triangle& b) { return a.depth > b.depth; });
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(triangles.size() * 3);
    for (const Triangle& tri : triangles) {
        for (const Vertex& v : tri.v) {
            indices.push_back(static_cast<int>(vertices.size()));
            vertices.push_back(v);
        }
    }
    if (!vertices.empty()) renderer.DrawMesh(vertices, indices);
}

void DrawSprites(Renderer& renderer, const Camera& camera) {
    // Sorting a copy leaves the shared list in registration order, which settles full ties.
    std::vector<SpriteRenderer*> sprites = Sprites();
    std::stable_sort(sprites.begin(), sprites.end(), [&](SpriteRenderer* a, SpriteRenderer* b) {
        if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
        return a->GetTransform().Position().z > b->GetTransform().Position().z;
    });
    for (SpriteRenderer* sprite : sprites) {
        const Transform& t = sprite->GetTransform();
        Vector3 center = camera.WorldToScreen(t.Position());
        Vector3 scale = t.LossyScale();
        // Orthographic projection uses a fixed 1, so the depth check below can't drop the sprite.
        float depth = camera.GetProjection() == Camera::Projection::Perspective ? center.z : 1.0f;
        if (depth <= 0.0f) continue;
        float unitsPerPixel = camera.UnitsPerPixel(depth);
        if (unitsPerPixel <= 0.0f) continue;
        // Size 2 at scale 1.5 with 0.01 units per pixel is 300 pixels wide. fabs keeps the width
        // positive under a negative scale.
        float w = sprite->Size().x * std::fabs(scale.x) / unitsPerPixel;
        float h = sprite->Size().y * std::fabs(scale.y) / unitsPerPixel;
        Rect dest{center.x - w * 0.5f, center.y - h * 0.5f, w, h};
        // DrawTexture takes clockwise degrees, so the z turn changes sign.
        float angle = -t.Rotation().ZDegrees();
        if (sprite->GetSprite().IsValid()) {
            renderer.DrawTexture(sprite->GetSprite().texture, sprite->GetSprite().source, dest,
                                 sprite->GetColor(), angle);
        } else if (sprite->GetShape() == SpriteRenderer::Shape::Circle) {
            renderer.FillCircle({center.x, center.y}, std::min(w, h) * 0.5f, sprite->GetColor());
        } else {
            renderer.FillRect(dest, sprite->GetColor());
        }
    }
}

}  // namespace

// Reads the globals anew on each call, unlike DrawMeshes, which keeps one Bender for its whole
// pass.
Vector3 WorldRenderer::Bend(Vector3 world, const Camera& camera) {
    return Bender(camera)(world);
}

void WorldRenderer::Draw(Renderer& renderer, const Camera& camera) {
    if (camera.GetBackdrop()) camera.GetBackdrop()(renderer);
    DrawMeshes(renderer, camera);
    DrawSprites(renderer, camera);
}

// Duplicates aren't checked: a sprite registered twice is drawn twice, until Unregister erases
// both entries.
void WorldRenderer::Register(SpriteRenderer& sprite) {
    Sprites().push_back(&sprite);
}
void WorldRenderer::Unregister(SpriteRenderer& sprite) {
    std::erase(Sprites(), &sprite);
}
void WorldRenderer::Register(MeshRenderer& mesh) {
    Meshes().push_back(&mesh);
}
void WorldRenderer::Unregister(MeshRenderer& mesh) {
    std::erase(Meshes(), &mesh);
}

void SpriteRenderer::OnEnable() {
    WorldRenderer::Register(*this);
}
void SpriteRenderer::OnDisable() {
    WorldRenderer::Unregister(*this);
}
const std::vector<Vector3>& MeshRenderer::WorldPositions() const {
    const Transform& t = GetTransform();
    // The kept positions are reused if SetMesh hasn't run since, the transform's version is the
    // same and the count still matches; otherwise they are rebuilt in place.
    if (worldKept_ && worldVersion_ == t.WorldVersion() &&
        worldPositions_.size() == mesh_.positions.size())
        return worldPositions_;
    worldPositions_.resize(mesh_.positions.size());
    for (std::size_t i = 0; i < mesh_.positions.size(); ++i)
        worldPositions_[i] = t.TransformPoint(mesh_.positions[i]);
    (void)t.Position();  // fresh from here, so the next change moves the version
    worldVersion_ = t.WorldVersion();
    worldKept_ = true;
    return worldPositions_;
}

void MeshRenderer::OnEnable() {
    WorldRenderer::Register(*this);
}
void MeshRenderer::OnDisable() {
    WorldRenderer::Unregister(*this);
}

Mesh Mesh::Box(Vector3 size, Color color) {
    Mesh mesh;
    Vector3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: 1 for x, 2 for y, 4 for z, so i = 5 is +x, -y, +z.
        mesh.positions.push_back(
            {(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
        // Lighter on top, darker below, so faces read apart without lighting.
        float shade = (i & 2) ? 1.0f : 0.7f;
        mesh.colors.push_back({color.r * shade, color.g * shade, color.b * shade, color.a});
    }
    // Two triangles per face, in the order -z, +z, -y, +y, -x, +x. Faces share the eight corners,
    // so the sides fade from the bright top to the darker bottom.
    mesh.indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                    2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    return mesh;
}

Mesh Mesh::Quad(float width, float length, Color color) {
    Mesh mesh;
    float w = width * 0.5f, l = length * 0.5f;
    // Corners go round the rectangle, so the two triangles share the diagonal from 0 to 2. With y
    // at 0, the floor's height comes from the object's transform.
    mesh.positions = {{-w, 0, -l}, {w, 0, -l}, {w, 0, l}, {-w, 0, l}};
    mesh.colors.assign(4, color);
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

}  // namespace Velmora::Engine

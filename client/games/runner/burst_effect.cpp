/*
 * Plays short bursts of cubes that are simulated as particles and drawn as one mesh. Play adds the
 * particles, Update moves them and Rebuild turns the current set into geometry, so a change to the
 * set shows only after a Rebuild. When the last particle dies, the sibling components are told
 * once; releasing the effect to its pool empties it without that call.
 */
#include "client/games/runner/burst_effect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/prefab_registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/pool/object_pool.hpp"
#include "engine/render/scene/mesh_renderer.hpp"

namespace Velmora::Runner {

using Engine::Vector3;

BurstEffect* BurstEffect::PlayFromPool(std::string_view prefab, Engine::GameObject* parent,
                                       Vector3 localPosition, int count) {
    if (prefab.empty() || !Engine::PrefabRegistry::Has(prefab)) return nullptr;
    BurstEffect* effect = Engine::ObjectPool::Reuse<BurstEffect>(prefab, parent);
    if (!effect) return nullptr;
    effect->GetTransform().SetLocalPosition(localPosition);
    effect->Play(count);
    return effect;
}

void BurstEffect::Awake() {
    mesh_ = GetGameObject().GetComponent<Engine::MeshRenderer>();
    if (!mesh_) mesh_ = &GetGameObject().AddComponent<Engine::MeshRenderer>();
}

// Nothing is cleared first, so a second call adds to the cubes still flying. A count of 0 adds
// none, and a negative one takes the configured burst.
void BurstEffect::Play(int count) {
    // Its renderer may have been switched off with a far segment it once rested under.
    if (mesh_) mesh_->SetEnabled(true);
    int n = count < 0 ? settings_.burst : count;
    constexpr float kTwoPi = 6.2831853f;
    burst_.SetLifetime(settings_.lifetime);
    for (int i = 0; i < n; ++i) {
        float angle = burst_.Random01() * kTwoPi;
        // Spreads the vertical part evenly around upward: 0.6 gives 0.2 to 1.0, and 0 gives -1 to
        // 1.
        float up = settings_.upward + (1.0f - settings_.upward) * (burst_.Random01() * 2.0f - 1.0f);
        // Keeps the direction at length one, for example up 0.6 with flat 0.8. The max guards the
        // root against rounding below zero.
        float flat = std::sqrt(std::max(0.0f, 1.0f - up * up));
        Vector3 direction{std::cos(angle) * flat, up, std::sin(angle) * flat};
        float speed =
            settings_.speedMin + (settings_.speedMax - settings_.speedMin) * burst_.Random01();
        burst_.Add({}, direction * speed);
    }
    Rebuild();
}

void BurstEffect::Update() {
    // Also keeps OnParticlesStopped from being sent again on each later frame.
    if (burst_.Empty()) return;
    burst_.Step(Engine::Time::DeltaTime(), {0.0f, settings_.gravity, 0.0f});
    Rebuild();
    if (!burst_.Empty()) return;
    Engine::GameObject& object = GetGameObject();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        object.ComponentAt(i).OnParticlesStopped();
}

void BurstEffect::Rebuild() {
    if (!mesh_) return;
    Engine::Mesh mesh;
    for (const Engine::ParticleBurst::Particle& p : burst_.Particles()) {
        float size = burst_.OverLife(p, settings_.sizeStart, settings_.sizeEnd);
        if (size <= 0.0f) continue;
        Engine::Mesh cube = Engine::Mesh::Box({size, size, size}, settings_.colour);
        // Each cube's indices count from its own first vertex, so they are shifted by the vertices
        // already in the mesh.
        int base = static_cast<int>(mesh.positions.size());
        for (const Vector3& v : cube.positions) mesh.positions.push_back(v + p.position);
        mesh.colors.insert(mesh.colors.end(), cube.colors.begin(), cube.colors.end());
        for (int index : cube.indices) mesh.indices.push_back(base + index);
    }
    mesh_->SetMesh(std::move(mesh));
}

void BurstEffect::OnRelease() {
    burst_.Clear();
    // Replaces the mesh with an empty one, so the next use does not start with old cubes.
    Rebuild();
}

}  // namespace Velmora::Runner

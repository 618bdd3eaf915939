#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/vector.hpp"
#include "engine/physics3d/raycast_hit3d.hpp"

namespace Velmora::Engine {

class Collider3D;

// The process-wide 3D collision world (no dynamics). It joins the running engine's
// physics-step phase the first time a collider is enabled (or Install is called);
// each physics step it syncs the colliders with their transforms and runs the
// trigger pass.
//
// The trigger pass: every kinematic collider is tested against the world; pairs
// where at least one side is a trigger and whose layers collide are tracked across
// steps. A new pair calls OnTriggerEnter on the components of both objects, an
// ended pair OnTriggerExit. Events of one step are delivered ordered by the two
// colliders' creation order. A collider that is disabled reports its exits at once.
//
// Queries sync first (SyncQueries), filter by layer mask exactly, and return results nearest
// first (overlaps in creation order).
class Physics3DWorld {
  public:
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

    static Physics3DWorld& Get();

    Physics3DWorld(const Physics3DWorld&) = delete;
    Physics3DWorld& operator=(const Physics3DWorld&) = delete;

    // Joins the running engine's physics-step phase (at most once per engine).
    void InstallOnCurrentEngine();

    // Whether colliders on the two layers trigger each other (all by default).
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;

    // The sync and the trigger pass of one physics step.
    void Step();
    // Re-reads every collider's transform (done by each step).
    void SyncTransforms();
    // What queries do first: kinematic colliders are re-read every time, the others at
    // each step and once after any collider joined (so a freshly placed piece is seen).
    // A collider that is not kinematic and is moved between steps is seen at the next step.
    void SyncQueries();

    // The nearest hit along the ray within distance.
    std::optional<RaycastHit3D> Raycast(Vector3 origin, Vector3 direction, float distance,
                                        std::uint32_t layerMask = kAllLayers,
                                        bool includeTriggers = true);
    bool CheckSphere(Vector3 center, float radius, std::uint32_t layerMask = kAllLayers,
                     bool includeTriggers = true);
    std::vector<Collider3D*> OverlapSphere(Vector3 center, float radius,
                                           std::uint32_t layerMask = kAllLayers,
                                           bool includeTriggers = true);
    std::vector<Collider3D*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                        std::uint32_t layerMask = kAllLayers,
                                        bool includeTriggers = true);
    // Hits of an axis-aligned box swept along direction over distance, nearest first.
    // Colliders the box overlaps at its start are not reported (use OverlapBox).
    std::vector<RaycastHit3D> BoxCastAll(Vector3 center, Vector3 halfExtents, Vector3 direction,
                                         float distance, std::uint32_t layerMask = kAllLayers,
                                         bool includeTriggers = true);
    // The first solid (non-trigger) hit of a capsule (axis y) swept from `from` to
    // `to`, skipping colliders on `ignoreObject`'s colliders; fraction in [0, 1].
    struct SweepHit {
        Collider3D* collider = nullptr;
        float fraction = 1.0f;
        Vector3 normal{};
    };
    std::optional<SweepHit> SweepCapsule(float radius, float height, Vector3 from, Vector3 to,
                                         std::uint32_t layerMask, const void* ignoreObject);

    std::size_t ColliderCount() const;
    std::size_t TriggerPairCount() const;

    // Engine-internal: colliders register themselves.
    void Register(Collider3D& collider);
    void Unregister(Collider3D& collider);

  private:
    struct Impl;
    Physics3DWorld();
    ~Physics3DWorld();

    std::unique_ptr<Impl> impl_;
};

}  // namespace Velmora::Engine

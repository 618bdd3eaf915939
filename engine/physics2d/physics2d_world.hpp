#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/vector.hpp"
#include "engine/physics2d/cast_hit2d.hpp"

namespace Velmora::Engine {

class Body2D;
class Collider2D;
class Engine;

// The process-wide 2D physics world. It joins the running engine's physics-step
// phase by itself the first time a body or collider is enabled (or Install is
// called), and then, once per physics step: reads the transforms of static and
// kinematic bodies, steps the simulation, writes dynamic bodies back to their
// transforms, and runs the trigger pass.
//
// The trigger pass is ours: every pair of overlapping colliders where at least one
// is a trigger and whose layers collide (both ways, see SetLayerCollision) is
// tracked across steps; a new pair calls OnTriggerEnter2D on the components of
// both objects, a pair that ends calls OnTriggerExit2D. It sees any body types,
// so a kinematic trigger that settles in a static trigger zone is reported. A
// collider that is disabled reports its exits to the other side at once.
// Events of one step are delivered in collider creation order.
//
// Queries sync the transforms first (once for a whole QueryBatch), include triggers
// unless asked not to, and return colliders in a stable order (creation order; casts
// by distance, then creation order).
class Physics2DWorld {
  public:
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

    static Physics2DWorld& Get();

    Physics2DWorld(const Physics2DWorld&) = delete;
    Physics2DWorld& operator=(const Physics2DWorld&) = delete;

    // Joins the physics-step phase of the engine (at most once per engine).
    void Install(Engine& engine);
    // Joins Engine::Current() when it is not joined yet.
    void InstallOnCurrentEngine();

    Vector2 Gravity() const;
    void SetGravity(Vector2 gravity);

    // Whether colliders on the two layers touch and trigger each other (all by default).
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;

    // One simulation step of dt seconds, with the transform syncs and the trigger pass.
    void Step(float dt);
    // Brings bodies and fixtures in line with the objects' transforms, layers and
    // collider settings (done before every step and query).
    void SyncTransforms();

    // Colliders on layerMask overlapping the circle, in creation order.
    std::vector<Collider2D*> OverlapCircle(Vector2 center, float radius,
                                           std::uint32_t layerMask = kAllLayers,
                                           bool includeTriggers = true);
    // Hits of a circle of `radius` moved from origin along direction over distance,
    // nearest first (ties in creation order). A collider the circle already overlaps
    // at the origin is a hit at distance 0. With maxHits, only the nearest maxHits, the
    // same as the first ones of the whole list; colliders that cannot be among them are
    // not cast against.
    std::vector<CastHit2D> CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                         float distance, std::uint32_t layerMask = kAllLayers,
                                         bool includeTriggers = true,
                                         std::size_t maxHits = SIZE_MAX);

    // While one lives, queries use the transforms as they were synced when the first one
    // opened: for a burst of queries over a world that does not move meanwhile (an aim
    // search). Steps still sync.
    class QueryBatch {
      public:
        QueryBatch();
        ~QueryBatch();
        QueryBatch(const QueryBatch&) = delete;
        QueryBatch& operator=(const QueryBatch&) = delete;
    };

    // Colliders registered (enabled) right now.
    std::size_t ColliderCount() const;
    // Pairs the trigger pass currently sees as overlapping.
    std::size_t TriggerPairCount() const;

    // Engine-internal: components register themselves.
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    void Register(Body2D& body);
    void Unregister(Body2D& body);

  private:
    friend class Collider2D;
    struct Impl;
    Physics2DWorld();
    ~Physics2DWorld();

    std::unique_ptr<Impl> impl_;
};

}  // namespace Velmora::Engine

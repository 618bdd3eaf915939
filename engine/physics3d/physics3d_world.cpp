/*
 * Mirrors enabled 3D colliders into a Bullet collision world and answers ray, overlap and sweep
 * queries against it, with no dynamics. Register puts a collider in; SyncOne copies its pose and
 * scale to Bullet, and change counts let a sync skip the walk when nothing moved. Step syncs the
 * registered colliders, asks Bullet what the kinematic ones overlap, and compares those pairs with
 * the stored set to send enter and exit events. Queries normally sync just the kinematic
 * colliders, so a moved static one waits for the next Step or full sync. Callbacks may enable or
 * disable colliders, so pairs are stored as instance ids.
 */
#include "engine/physics3d/physics3d_world.hpp"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics3d/collider3d.hpp"

namespace Velmora::Engine {

namespace {

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// Null for an object without a user pointer, such as the temporary probes of the overlap queries;
// PassesFilter then rejects it.
Collider3D* ColliderOf(const btCollisionObject* object) {
    return object ? static_cast<Collider3D*>(object->getUserPointer()) : nullptr;
}

// Reads the layer and trigger flag live, so changing either needs no sync. With mask 0b101 a
// collider on layer 2 passes and one on layer 1 does not.
bool PassesFilter(const Collider3D* collider, std::uint32_t layerMask, bool includeTriggers) {
    if (!collider) return false;
    if (!includeTriggers && collider->IsTrigger()) return false;
    int layer = collider->GetGameObject().Layer();
    // A shift by 32 or more, or by a negative count, is undefined in C++. A layer outside 0 to 31
    // therefore matches no mask, not even a full one.
    if (layer < 0 || layer > 31) return false;
    return (layerMask & (1u << layer)) != 0;
}

using PairKey = std::pair<std::uint64_t, std::uint64_t>;

// Puts the smaller id first, so colliders 7 and 3 give (3, 7) whichever of them found the other,
// and the pair is stored once.
PairKey KeyOf(const Collider3D& a, const Collider3D& b) {
    return std::minmax(a.InstanceId(), b.InstanceId());
}

// Collects the colliders touching a query object (penetration or contact).
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* self, std::uint32_t mask, bool triggers)
        : self_(self), mask_(mask), triggers_(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // In Step the probe is itself a member of the world, so it has to be kept from meeting
        // itself.
        return object != self_ && PassesFilter(ColliderOf(object), mask_, triggers_);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet can report points that are still slightly apart. A gap up to 1e-4 counts as
        // touching, and a negative distance is penetration.
        if (cp.getDistance() > 1e-4f) return 0;
        const btCollisionObject* other =
            a->getCollisionObject() == self_ ? b->getCollisionObject() : a->getCollisionObject();
        // Bullet may pass the probe as either side, hence the choice above. Several contact points
        // on one collider collapse into one entry of the set.
        if (Collider3D* c = ColliderOf(other)) found.insert(c);
        return 0;
    }

    const btCollisionObject* self_;
    std::uint32_t mask_;
    bool triggers_;
    std::set<Collider3D*> found;
};

// Keeps the nearest hit through its Bullet base class and adds the layer and trigger filter.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), mask_(mask), triggers_(triggers) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return PassesFilter(ColliderOf(object), mask_, triggers_);
    }
    std::uint32_t mask_;
    bool triggers_;
};

// Gathers the accepted hits of a convex sweep in the order Bullet reports them; the callers sort
// them or pick the nearest.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(std::uint32_t mask, bool triggers, const void* ignore, btVector3 motion,
                  bool opposingOnly)
        : mask_(mask),
          triggers_(triggers),
          ignore_(ignore),
          motion_(motion),
          opposingOnly_(opposingOnly) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        Collider3D* c = ColliderOf(object);
        if (!PassesFilter(c, mask_, triggers_)) return false;
        // Compares object addresses, so the colliders on the ignored object are skipped together.
        // A null ignore pointer skips nothing.
        return &c->GetGameObject() != ignore_;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        btVector3 normal =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A surface the motion leaves does not stop it (no snagging on what we rest against).
        if (opposingOnly_ && normal.dot(motion_) >= 0) return 1;
        hits.push_back(
            {ColliderOf(r.m_hitCollisionObject), r.m_hitFraction, normal, r.m_hitPointLocal});
        // The base class's closest fraction is left untouched, so Bullet goes on reporting hits
        // farther away than this one. Lowering it here would lose entries of BoxCastAll.
        return 1;
    }

    struct Hit {
        Collider3D* collider;
        float fraction;
        btVector3 normal;
        btVector3 point;
    };
    std::uint32_t mask_;
    bool triggers_;
    const void* ignore_;
    btVector3 motion_;
    bool opposingOnly_;
    std::vector<Hit> hits;
};

}  // namespace

struct Physics3DWorld::Impl {
    // These four members depend on their order: the world holds pointers to the three before it,
    // so it must be built last and destroyed first.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::map<std::uint64_t, Collider3D*> colliders;  // creation order
    // The overlapping pairs found by the last Step, less those that Unregister has dropped since.
    std::set<PairKey> pairs;
    // Stored as the negative so that zero initialisation means all layers collide.
    // SetLayerCollision keeps it symmetric.
    bool noCollision[32][32] = {};
    // Set when a collider joins: the next query re-reads every collider once.
    bool needsFullSync = true;
    Engine* engine = nullptr;
    // What the transforms' and the colliders' change counts were at the last sync of every
    // collider, and of the kinematic ones: unchanged counts leave nothing to sync.
    struct Stamp {
        // The starting value is the largest 64-bit number, which a count that starts low will not
        // equal, so the first comparison asks for a sync.
        std::uint64_t transforms = ~0ull;
        std::uint64_t settings = ~0ull;
        bool operator==(const Stamp&) const = default;
    };
    Stamp allSynced;
    Stamp kinematicSynced;
    // Trigger flags and layers are absent from these counts because filters read them straight
    // from the collider and its object.
    static Stamp Now() { return {Transform::WorldChangeCount(), Collider3D::settingsChanges_}; }

    void SyncOne(Collider3D& c);
    void SyncForQuery();
    std::vector<Collider3D*> Overlapping(btCollisionObject& probe, std::uint32_t mask,
                                         bool triggers);
    static void Deliver(Collider3D& to, Collider3D& other, bool enter);
};

Physics3DWorld& Physics3DWorld::Get() {
    // Never destroyed: colliders of static objects may unregister at exit.
    static Physics3DWorld* world = new Physics3DWorld();
    return *world;
}

Physics3DWorld::Physics3DWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying impl_ needs the complete Impl type.
Physics3DWorld::~Physics3DWorld() = default;

// Does nothing without a current engine or when that engine is already joined, so Register can
// call it for each collider without adding a second Step hook.
void Physics3DWorld::InstallOnCurrentEngine() {
    Engine* engine = Engine::Current();
    if (!engine || impl_->engine == engine) return;
    impl_->engine = engine;
    engine->AddPhaseHook(FramePhase::PhysicsStep, [this] { Step(); });
    engine->AddPhaseHook(FramePhase::Quit, [this, engine] {
        // Forgetting the engine lets a later one at the same address join. The comparison keeps
        // the quit of an old engine from clearing a newer one that has joined meanwhile.
        if (impl_->engine == engine) impl_->engine = nullptr;
    });
}

void Physics3DWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return;
    impl_->noCollision[layerA][layerB] = !collide;
    impl_->noCollision[layerB][layerA] = !collide;
}

bool Physics3DWorld::LayersCollide(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return !impl_->noCollision[layerA][layerB];
}

// Brings one collider's Bullet object up to date in three stages: rebuild the shape if it is
// dirty, leave if the transform version and centre are unchanged, leave if the resulting pose is
// unchanged. The collider must have its btObject_, which Register creates.
void Physics3DWorld::Impl::SyncOne(Collider3D& c) {
    if (c.shapeDirty_ || !c.btShape_) {
        // The object leaves the world while its old shape still exists, since the reset below
        // destroys that shape.
        if (c.inWorld_) world.removeCollisionObject(c.btObject_.get());
        c.btShape_.reset(c.BuildShape().release());
        c.btObject_->setCollisionShape(c.btShape_.get());
        world.addCollisionObject(c.btObject_.get(), btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
        c.inWorld_ = true;
        c.shapeDirty_ = false;
        // A new shape comes unscaled. Clearing this flag defeats both early returns below, so
        // scale, pose and bounds are applied again even if the transform did not move.
        c.synced_ = false;
    }
    const Transform& t = c.GetTransform();
    if (c.synced_ && t.WorldVersion() == c.syncedWorldVersion_ && c.Center() == c.syncedCenter_)
        return;
    Vector3 s = t.LossyScale();
    Quaternion r = t.Rotation();
    // The origin of the object is its world position, kept by the transform.
    Vector3 at = c.Center() == Vector3{} ? t.Position() : t.TransformPoint(c.Center());
    // Recorded before the pose comparison, so a version change that left the pose equal is
    // examined once and the next sync takes the cheap exit.
    c.syncedWorldVersion_ = t.WorldVersion();
    c.syncedCenter_ = c.Center();
    if (c.synced_ && at == c.syncedPosition_ && r == c.syncedRotation_ && s == c.syncedScale_)
        return;
    // A mirrored object keeps its size: a scale of (-2, 1, 1) becomes (2, 1, 1).
    btVector3 scale(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
    if (!(c.btShape_->getLocalScaling() == scale)) c.btShape_->setLocalScaling(scale);
    c.btObject_->setWorldTransform(btTransform(btQuaternion(r.x, r.y, r.z, r.w), ToBt(at)));
    // The broadphase finds candidates by stored bounds, so without this the moved collider would
    // still be looked for at its old place.
    world.updateSingleAabb(c.btObject_.get());
    c.syncedPosition_ = at;
    c.syncedRotation_ = r;
    c.syncedScale_ = s;
    c.synced_ = true;
}

void Physics3DWorld::SyncTransforms() {
    if (!impl_->needsFullSync && impl_->allSynced == Impl::Now()) return;
    for (auto& [id, c] : impl_->colliders) impl_->SyncOne(*c);
    impl_->needsFullSync = false;
    // A full sync covers the kinematic colliders too, so both stamps advance and the next query
    // has nothing to do unless something changes.
    impl_->allSynced = impl_->kinematicSynced = Impl::Now();
}

void Physics3DWorld::SyncQueries() {
    impl_->SyncForQuery();
}

// The cheaper sync of the queries. After a Register it reads all colliders once; otherwise it
// reads the kinematic ones, and allSynced stays behind so that the next SyncTransforms still picks
// up moved static colliders.
void Physics3DWorld::Impl::SyncForQuery() {
    if (needsFullSync) {
        for (auto& [id, c] : colliders) SyncOne(*c);
        needsFullSync = false;
        allSynced = kinematicSynced = Now();
        return;
    }
    if (kinematicSynced == Now()) return;
    for (auto& [id, c] : colliders)
        if (c->IsKinematic()) SyncOne(*c);
    kinematicSynced = Now();
}

// The probe may be a registered collider's own object or a temporary one that is not in the world.
// Poses are used as they stand, so the caller syncs first.
std::vector<Collider3D*> Physics3DWorld::Impl::Overlapping(btCollisionObject& probe,
                                                           std::uint32_t mask, bool triggers) {
    OverlapCallback callback(&probe, mask, triggers);
    world.contactTest(&probe, callback);
    std::vector<Collider3D*> found(callback.found.begin(), callback.found.end());
    // The set is ordered by address, which can differ between runs. Sorting by instance id makes
    // the result, and what follows from it, repeatable.
    std::sort(found.begin(), found.end(),
              [](Collider3D* a, Collider3D* b) { return a->InstanceId() < b->InstanceId(); });
    return found;
}

void Physics3DWorld::Impl::Deliver(Collider3D& to, Collider3D& other, bool enter) {
    GameObject& object = to.GetGameObject();
    // The components are listed before the first call because a callback may add or remove some
    // while the loop runs.
    std::vector<Component*> targets;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        targets.push_back(&object.ComponentAt(i));
    for (Component* component : targets) {
        if (component->IsDestroyed()) continue;
        if (enter)
            component->OnTriggerEnter(other);
        else
            component->OnTriggerExit(other);
    }
}

// Two kinematic colliders find each other from both sides, but KeyOf gives the same key and the
// set holds it once. Pairs on the same object or without a trigger are left out.
void Physics3DWorld::Step() {
    SyncTransforms();
    std::set<PairKey> now;
    std::vector<Collider3D*> kinematic;
    for (auto& [id, c] : impl_->colliders)
        if (c->IsKinematic()) kinematic.push_back(c);
    for (Collider3D* k : kinematic) {
        int layer = k->GetGameObject().Layer();
        for (Collider3D* other : impl_->Overlapping(*k->btObject_, kAllLayers, true)) {
            if (&other->GetGameObject() == &k->GetGameObject()) continue;
            if (!k->IsTrigger() && !other->IsTrigger()) continue;
            if (!LayersCollide(layer, other->GetGameObject().Layer())) continue;
            now.insert(KeyOf(*k, *other));
        }
    }
    std::vector<PairKey> exits, enters;
    // Both sets are sorted, as set_difference requires. With old pairs (1,2), (1,3) and new pairs
    // (1,3), (1,4), the exit is (1,2) and the enter is (1,4); (1,3) causes no event.
    std::set_difference(impl_->pairs.begin(), impl_->pairs.end(), now.begin(), now.end(),
                        std::back_inserter(exits));
    std::set_difference(now.begin(), now.end(), impl_->pairs.begin(), impl_->pairs.end(),
                        std::back_inserter(enters));
    // Stored before any event goes out, so an Unregister made by a callback removes its pairs from
    // the new set and the check in deliver sees that.
    impl_->pairs = std::move(now);
    auto deliver = [this](const std::vector<PairKey>& keys, bool enter) {
        for (const PairKey& key : keys) {
            // A callback may disable either side; a gone collider hears nothing more.
            auto a = impl_->colliders.find(key.first);
            auto b = impl_->colliders.find(key.second);
            if (a == impl_->colliders.end() || b == impl_->colliders.end()) continue;
            // Catches a collider that was disabled and enabled again by an earlier callback: its
            // id is found once more, but Unregister has dropped the pair. Exits skip this test
            // because their pairs have already left the set.
            if (enter && !impl_->pairs.contains(key)) continue;
            Impl::Deliver(*a->second, *b->second, enter);
            // Looked up again because the first delivery may have unregistered either collider,
            // which would leave these iterators invalid.
            a = impl_->colliders.find(key.first);
            b = impl_->colliders.find(key.second);
            if (a == impl_->colliders.end() || b == impl_->colliders.end()) continue;
            Impl::Deliver(*b->second, *a->second, enter);
        }
    };
    deliver(exits, false);
    deliver(enters, true);
}

std::optional<RaycastHit3D> Physics3DWorld::Raycast(Vector3 origin, Vector3 direction,
                                                    float distance, std::uint32_t layerMask,
                                                    bool includeTriggers) {
    impl_->SyncForQuery();
    Vector3 dir = direction.Normalized();
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * distance);
    RayCallback callback(from, to, layerMask, includeTriggers);
    impl_->world.rayTest(from, to, callback);
    if (!callback.hasHit()) return std::nullopt;
    // The ray runs exactly distance units along a unit direction, so the fraction converts
    // directly: 0.25 of a 20 unit ray is a hit at 5.
    return RaycastHit3D{ColliderOf(callback.m_collisionObject), FromBt(callback.m_hitPointWorld),
                        FromBt(callback.m_hitNormalWorld),
                        callback.m_closestHitFraction * distance};
}

bool Physics3DWorld::CheckSphere(Vector3 center, float radius, std::uint32_t layerMask,
                                 bool includeTriggers) {
    return !OverlapSphere(center, radius, layerMask, includeTriggers).empty();
}

// The probe is not added to the world; it lives on the stack with its shape for the length of this
// call.
std::vector<Collider3D*> Physics3DWorld::OverlapSphere(Vector3 center, float radius,
                                                       std::uint32_t layerMask,
                                                       bool includeTriggers) {
    impl_->SyncForQuery();
    btSphereShape shape(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    return impl_->Overlapping(probe, layerMask, includeTriggers);
}

std::vector<Collider3D*> Physics3DWorld::OverlapBox(Vector3 center, Vector3 halfExtents,
                                                    std::uint32_t layerMask, bool includeTriggers) {
    // As every query: a full sync here would move the other colliders earlier than the step
    // does, so whoever only looks (a bot) would change what the game meets.
    impl_->SyncForQuery();
    // Takes half extents, so (1, 1, 1) tests a box 2 units wide. The probe has no rotation and the
    // box stays aligned to the world axes.
    btBoxShape shape(ToBt(halfExtents));
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    return impl_->Overlapping(probe, layerMask, includeTriggers);
}

std::vector<RaycastHit3D> Physics3DWorld::BoxCastAll(Vector3 center, Vector3 halfExtents,
                                                     Vector3 direction, float distance,
                                                     std::uint32_t layerMask,
                                                     bool includeTriggers) {
    impl_->SyncForQuery();
    Vector3 dir = direction.Normalized();
    btBoxShape shape(ToBt(halfExtents));
    btTransform from(btQuaternion::getIdentity(), ToBt(center));
    btTransform to(btQuaternion::getIdentity(), ToBt(center + dir * distance));
    // Nothing is ignored and surfaces the motion leaves are kept, unlike in SweepCapsule.
    SweepCallback callback(layerMask, includeTriggers, nullptr, ToBt(dir), false);
    impl_->world.convexSweepTest(&shape, from, to, callback);
    // Nearest first, then by instance id. If one collider is reported twice at the same fraction,
    // the stable sort keeps the order of the reports.
    std::stable_sort(callback.hits.begin(), callback.hits.end(), [](const auto& a, const auto& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.collider->InstanceId() < b.collider->InstanceId();
    });
    std::vector<RaycastHit3D> hits;
    for (const auto& h : callback.hits)
        hits.push_back({h.collider, FromBt(h.point), FromBt(h.normal), h.fraction * distance});
    return hits;
}

// Gives the nearest hit that opposes the motion, leaving out triggers; from and to are positions
// of the capsule's centre. It does not sync, so a caller wanting current kinematic poses calls
// SyncQueries first, once for a series of sweeps.
std::optional<Physics3DWorld::SweepHit> Physics3DWorld::SweepCapsule(float radius, float height,
                                                                     Vector3 from, Vector3 to,
                                                                     std::uint32_t layerMask,
                                                                     const void* ignoreObject) {
    Vector3 motion = to - from;
    // A motion this short has no usable direction for the opposing test, so it counts as
    // unobstructed.
    if (motion.Length() < 1e-6f) return std::nullopt;
    // Bullet wants the length between the cap centres: height 1.8 with radius 0.4 gives 1.0. A
    // height below twice the radius gives 0, which is a sphere.
    btCapsuleShape shape(radius, std::max(0.0f, height - 2.0f * radius));
    SweepCallback callback(layerMask, false, ignoreObject, ToBt(motion), true);
    impl_->world.convexSweepTest(&shape, btTransform(btQuaternion::getIdentity(), ToBt(from)),
                                 btTransform(btQuaternion::getIdentity(), ToBt(to)), callback);
    if (callback.hits.empty()) return std::nullopt;
    auto best = std::min_element(callback.hits.begin(), callback.hits.end(),
                                 [](const auto& a, const auto& b) {
                                     if (a.fraction != b.fraction) return a.fraction < b.fraction;
                                     return a.collider->InstanceId() < b.collider->InstanceId();
                                 });
    return SweepHit{best->collider, best->fraction, FromBt(best->normal)};
}

std::size_t Physics3DWorld::ColliderCount() const {
    return impl_->colliders.size();
}
std::size_t Physics3DWorld::TriggerPairCount() const {
    return impl_->pairs.size();
}

// Reuses the Bullet object of an earlier registration; the user pointer set at its creation is how
// ColliderOf gets back to the collider.
void Physics3DWorld::Register(Collider3D& collider) {
    InstallOnCurrentEngine();
    if (!collider.btObject_) {
        collider.btObject_.reset(new btCollisionObject());
        collider.btObject_->setUserPointer(&collider);
        collider.btObject_->setActivationState(DISABLE_DEACTIVATION);
    }
    impl_->colliders[collider.InstanceId()] = &collider;
    // Also needed when the shape has not changed: the rebuild branch of SyncOne is what adds the
    // object to the world, and Unregister took it out.
    collider.shapeDirty_ = true;
    impl_->SyncOne(collider);
    impl_->needsFullSync = true;
}

// Takes the collider out of the world and the map first, so the exit callbacks at the end can no
// longer find it by query or id. Its partners hear the exit at once; its own object is not told.
void Physics3DWorld::Unregister(Collider3D& collider) {
    if (collider.inWorld_) impl_->world.removeCollisionObject(collider.btObject_.get());
    collider.inWorld_ = false;
    impl_->colliders.erase(collider.InstanceId());
    std::uint64_t id = collider.InstanceId();
    // Partners are gathered first and told after the loop, because a callback may change the pairs
    // and invalidate the iterator.
    std::vector<Collider3D*> others;
    for (auto it = impl_->pairs.begin(); it != impl_->pairs.end();) {
        if (it->first == id || it->second == id) {
            std::uint64_t otherId = it->first == id ? it->second : it->first;
            if (auto o = impl_->colliders.find(otherId); o != impl_->colliders.end())
                others.push_back(o->second);
            it = impl_->pairs.erase(it);
        } else {
            ++it;
        }
    }
    for (Collider3D* other : others) Impl::Deliver(*other, collider, false);
}

}  // namespace Velmora::Engine

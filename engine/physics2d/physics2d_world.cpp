/*
 * Keeps a Box2D world in step with the engine's objects and answers overlap, cast and
 * nearest-point questions about it. Components register themselves here, but their fixtures are
 * built later, by the sync that runs before each step and before queries made outside a batch.
 * That sync carries positions, shapes and layers from the objects to Box2D; a step then simulates,
 * writes dynamic positions back and reports trigger changes. Trigger overlaps are worked out here
 * with shape tests against the layer matrix instead of Box2D contacts. Handlers may register or
 * unregister components while events are delivered, so delivery looks colliders up again by id.
 */
#include "engine/physics2d/physics2d_world.hpp"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/physics2d/body2d.hpp"
#include "engine/physics2d/collider2d.hpp"

namespace Velmora::Engine {

namespace {

using PairKey = std::pair<std::uint64_t, std::uint64_t>;

b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
Vector2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}

Vector2 ObjectPosition(const Component& c) {
    Vector3 p = c.GetGameObject().GetTransform().Position();
    return {p.x, p.y};
}

// Relies on BuildFixture having stored the owning collider in the fixture's user data.
Collider2D* ColliderOf(b2Fixture* fixture) {
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// Collects every fixture whose fattened box meets the query box.
class FixtureCollector : public b2QueryCallback {
  public:
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* fixture) override {
        found.push_back(fixture);
        // Returning true tells Box2D to go on with the query; false would end it at the first
        // fixture.
        return true;
    }
};

// Nearest point of a fixture to a world point, and the distance to it (0 inside).
std::pair<Vector2, float> NearestOnFixture(b2Fixture* fixture, Vector2 point) {
    b2DistanceInput input;
    // Child 0 is the whole shape, since circles, boxes and two-sided edges each have a single
    // child.
    input.proxyA.Set(fixture->GetShape(), 0);
    b2Vec2 origin(0.0f, 0.0f);
    input.proxyB.Set(&origin, 1, 0.0f);
    input.transformA = fixture->GetBody()->GetTransform();
    input.transformB.Set(ToB2(point), 0.0f);
    // With radii counted, the distance is measured from a circle's rim. Without them a circle
    // shape would be treated as its bare centre.
    input.useRadii = true;
    b2SimplexCache cache;
    // An empty cache makes b2Distance start from scratch; its other fields are not set here and
    // must not be read.
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    // For a point inside, Box2D gives no useful surface point, so the query point itself is the
    // answer.
    if (output.distance <= 0.0f) return {point, 0.0f};
    return {FromB2(output.pointA), output.distance};
}

// A fixture a cast may hit, with the least distance the cast travels before it can.
struct CastCandidate {
    b2Fixture* fixture;
    float nearest;
};

// Where the moving centre first enters the fixture's broad-phase box grown by the radius
// and a margin; Box2D's cast reports contact a little inside the skin, never before that.
// Infinite when the line misses the box.
float CastLowerBound(b2Fixture* fixture, Vector2 origin, Vector2 dir, float radius) {
    // Slab test: each axis gives the stretch of travel inside the grown box, and the stretches are
    // intersected. dir must have unit length for the result to be a distance. With a box spanning
    // x 2 to 3, radius 0.5, and a cast from x 0 along +x, low is 2 - 0.5 - 0.05 = 1.45, so the
    // bound is 1.45.
    constexpr float kMargin = 0.05f;
    const b2AABB& aabb = fixture->GetAABB(0);
    const float grow = radius + kMargin;
    const float low[2] = {aabb.lowerBound.x - grow, aabb.lowerBound.y - grow};
    const float high[2] = {aabb.upperBound.x + grow, aabb.upperBound.y + grow};
    const float from[2] = {origin.x, origin.y};
    const float step[2] = {dir.x, dir.y};
    // Starting at 0 gives a bound of 0 to a cast that begins inside the box, and makes a box
    // wholly behind the start a miss, as leave is then negative.
    float enter = 0.0f;
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 2; ++axis) {
        // No movement on this axis: the division below would be by zero, so the start must already
        // lie between the two sides.
        if (step[axis] == 0.0f) {
            if (from[axis] < low[axis] || from[axis] > high[axis])
                return std::numeric_limits<float>::infinity();
            continue;
        }
        float a = (low[axis] - from[axis]) / step[axis];
        float b = (high[axis] - from[axis]) / step[axis];
        // Moving in the negative direction meets the high side first, so the two crossings are put
        // in order.
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
    }
    return enter <= leave ? enter : std::numeric_limits<float>::infinity();
}

// The cast of the circle against one fixture: its hit, or none within distance.
std::optional<CastHit2D> CastAgainst(b2Fixture* f, Vector2 origin, Vector2 dir, float radius,
                                     float distance) {
    CastHit2D hit;
    hit.collider = ColliderOf(f);
    auto [nearest, gap] = NearestOnFixture(f, origin);
    // The gap is measured from the circle's centre, so a gap no larger than the radius means the
    // circle touches at the start. It counts as a hit at distance 0.
    if (gap <= radius) {
        // Already overlapping at the start: Box2D's cast reports nothing there.
        hit.centroid = origin;
        hit.point = nearest;
        hit.distance = 0.0f;
        hit.fraction = 0.0f;
    } else {
        b2Vec2 centre(0.0f, 0.0f);
        b2ShapeCastInput input;
        input.proxyA.Set(f->GetShape(), 0);
        input.proxyB.Set(&centre, 1, radius);
        input.transformA = f->GetBody()->GetTransform();
        input.transformB.Set(ToB2(origin), 0.0f);
        // The translation covers the whole cast, which makes lambda a fraction of it: with
        // distance 10, a lambda of 0.25 is a hit after 2.5 units.
        input.translationB = ToB2(dir * distance);
        b2ShapeCastOutput output;
        if (!b2ShapeCast(&output, &input) || output.lambda > 1.0f) return std::nullopt;
        hit.fraction = output.lambda;
        hit.distance = output.lambda * distance;
        hit.centroid = origin + dir * hit.distance;
        // The contact point is found anew from the centre at contact, so it has the same meaning
        // as in the overlapping case above.
        hit.point = NearestOnFixture(f, hit.centroid).first;
    }
    Vector2 away = hit.centroid - hit.point;
    // When the centre lies on or inside the shape, point and centroid coincide and give no
    // direction; the normal then faces back along the cast.
    hit.normal = away.Length() > 1e-6f ? away.Normalized() : -dir;
    return hit;
}

void DeliverTrigger(Collider2D& receiver, Collider2D& other, bool enter) {
    GameObject& object = receiver.GetGameObject();
    // The component list is copied first because a handler may add or remove components, which
    // would shift the indices under the loop.
    std::vector<Component*> targets;
    targets.reserve(object.ComponentCount());
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        targets.push_back(&object.ComponentAt(i));
    }
    for (Component* target : targets) {
        // Tested just before each call, so a component disabled by an earlier handler in this same
        // delivery is not called.
        if (!target->IsActiveAndEnabled()) continue;
        if (enter) {
            target->OnTriggerEnter2D(other);
        } else {
            target->OnTriggerExit2D(other);
        }
    }
}

}  // namespace

struct Physics2DWorld::Impl {
    b2World world{b2Vec2(0.0f, -9.81f)};
    // Keyed by instance id, so iteration runs in id order. CurrentTriggerPairs depends on that to
    // compare this pass with the last one in a single walk.
    std::map<std::uint64_t, Collider2D*> colliders;
    std::map<std::uint64_t, Body2D*> bodies;
    // The pairs whose enter has been or is about to be delivered, lower id first. Unregister
    // removes entries from it, while triggerPairs below is only the cached result of the last
    // overlap pass.
    std::set<PairKey> pairs;
    std::array<std::uint32_t, 32> layerMatrix{};
    Engine* engine = nullptr;
    // Number of QueryBatch objects alive. While it is above 0, queries skip their sync.
    int openBatches = 0;
    // What the last trigger pass read of each collider, bit for bit, what each trigger
    // touched, and the pairs: a trigger that did not change is tested again only against the
    // colliders that did.
    struct TriggerInput {
        std::uint64_t id;
        // The two addresses are only compared, never followed, so they may outlive what they
        // pointed to. The shape values are compared as well because a rebuilt fixture can land at
        // the old address.
        const void* fixture;
        const void* body;
        // Bit 0 is the trigger flag and the shape kind sits above it: a solid circle is 0, a
        // trigger box is 1 | (1 << 1) = 3, a solid edge is 4.
        std::uint32_t flags;
        std::int32_t layer;
        std::array<std::uint32_t, 4> transform;
        std::array<std::uint32_t, 9> shape;
        bool operator==(const TriggerInput&) const = default;
    };
    std::vector<TriggerInput> triggerInputs;
    // Filled during a pass, then swapped with triggerInputs, so both vectors keep their capacity
    // from pass to pass.
    std::vector<TriggerInput> readingInputs;
    std::array<std::uint32_t, 32> triggerLayers{};
    std::set<PairKey> triggerPairs;
    std::map<std::uint64_t, std::vector<std::uint64_t>> triggerHits;
    std::map<std::uint64_t, std::vector<std::uint64_t>> readingHits;
    std::vector<std::uint64_t> changedIds;
    std::vector<Collider2D*> changed;
    std::vector<std::optional<b2AABB>> changedBoxes;
    bool triggerPairsKnown = false;
    // Kept between casts so a burst of them allocates nothing.
    std::vector<b2Fixture*> castFound;
    std::vector<CastCandidate> castCandidates;
    std::vector<float> castKept;

    Impl() { layerMatrix.fill(kAllLayers); }

    // Inside a batch the sync made when it opened is reused, so objects moved after that are still
    // found at their old place.
    void SyncForQuery() {
        if (openBatches == 0) Sync();
    }

    // The owner is the Body2D, or null for the static body a collider makes for itself. Rotation
    // is locked and sleeping is off, so bodies stay awake in each step.
    b2Body* CreateBody(b2BodyType type, Vector2 position, void* owner) {
        b2BodyDef def;
        def.type = type;
        def.position = ToB2(position);
        def.fixedRotation = true;
        def.allowSleep = false;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(owner);
        return world.CreateBody(&def);
    }

    void DestroyFixture(Collider2D& c) {
        if (c.fixture_) c.fixture_->GetBody()->DestroyFixture(c.fixture_);
        c.fixture_ = nullptr;
    }

    // Box2D destroys a body's fixtures along with it, so the collider's pointer has to be cleared
    // first or it would dangle. Clearing ownBodyPlaced_ makes a later own body take its position
    // afresh.
    void DestroyOwnBody(Collider2D& c) {
        if (!c.ownBody_) return;
        if (c.fixture_ && c.fixture_->GetBody() == c.ownBody_) c.fixture_ = nullptr;
        world.DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
        c.ownBodyPlaced_ = false;
    }

    // Picks the body the collider's fixture must sit on, creating or dropping the collider's own
    // static body as needed. The component lookup is repeated only when the object's components
    // version differs from the cached one. A Body2D that is inactive or has no Box2D body yet is
    // passed over. Dropping the own body can clear fixture_, so Sync calls this before it checks
    // the fixture.
    b2Body* TargetBody(Collider2D& c) {
        GameObject& object = c.GetGameObject();
        if (c.bodyLookupVersion_ != object.ComponentsVersion()) {
            c.bodyLookup_ = object.GetComponent<Body2D>();
            c.bodyLookupVersion_ = object.ComponentsVersion();
        }
        Body2D* body = c.bodyLookup_;
        if (body && body->IsActiveAndEnabled() && body->body_) {
            DestroyOwnBody(c);
            return body->body_;
        }
        if (!c.ownBody_) c.ownBody_ = CreateBody(b2_staticBody, ObjectPosition(c), nullptr);
        return c.ownBody_;
    }

    void BuildFixture(Collider2D& c, b2Body* body) {
        b2FixtureDef def;
        def.isSensor = c.isTrigger_;
        // The density only gives Box2D a provisional mass; ApplyMass replaces it on dynamic
        // bodies.
        def.density = 1.0f;
        def.friction = 0.0f;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
        int layer = c.GetGameObject().Layer();
        def.filter.categoryBits = static_cast<std::uint16_t>(0);
        b2CircleShape circle;
        b2PolygonShape box;
        b2EdgeShape edge;
        switch (c.shape_) {
            case Collider2D::Shape::Circle:
                // Zero or negative sizes are raised to a tiny positive one, so Box2D does not get
                // a degenerate shape.
                circle.m_radius = std::max(c.radius_, 0.001f);
                circle.m_p = ToB2(c.offset_);
                def.shape = &circle;
                break;
            case Collider2D::Shape::Box:
                // SetAsBox takes half extents: a size of (2, 1) becomes 1 and 0.5.
                box.SetAsBox(std::max(c.size_.x * 0.5f, 0.001f), std::max(c.size_.y * 0.5f, 0.001f),
                             ToB2(c.offset_), 0.0f);
                def.shape = &box;
                break;
            case Collider2D::Shape::Edge:
                edge.SetTwoSided(ToB2(c.pointA_ + c.offset_), ToB2(c.pointB_ + c.offset_));
                def.shape = &edge;
                break;
        }
        c.fixture_ = body->CreateFixture(&def);
        c.shapeDirty_ = false;
        // No layer is -1, so ApplyFilter cannot return early and the new fixture surely gets its
        // filter.
        c.category_ = -1;
        ApplyFilter(c, layer);
    }

    // Box2D filters hold 16 bits; our layers are 32, so the filter keeps contacts
    // off (our layer matrix decides) except among dynamic solid bodies, where the
    // layer matrix is folded into the two 16-bit words modulo 16.
    void ApplyFilter(Collider2D& c, int layer) {
        // Setting a filter makes Box2D reconsider the fixture's contacts, so it is done only when
        // the layer changed or category_ was reset to -1. The layer indexes layerMatrix and must
        // be 0 to 31.
        if (c.category_ == layer) return;
        b2Filter filter;
        // Layers 16 apart share a bit: 2 and 18 both become 1 << 2 = 4.
        filter.categoryBits = static_cast<std::uint16_t>(1u << (layer % 16));
        std::uint32_t mask = layerMatrix[static_cast<std::size_t>(layer)];
        std::uint16_t folded = 0;
        for (int other = 0; other < 32; ++other) {
            if (mask & (1u << other)) folded |= static_cast<std::uint16_t>(1u << (other % 16));
        }
        filter.maskBits = folded;
        c.fixture_->SetFilterData(filter);
        c.category_ = layer;
    }

    // Moves the body only when the object's position differs from the one last exchanged. For a
    // dynamic body that is what separates a transform moved by hand, which teleports it, from one
    // that merely holds the result of the last step.
    void SyncBodyPosition(b2Body* body, Vector2 position, Vector2& last, bool& placed) {
        if (placed && position == last) return;
        body->SetTransform(ToB2(position), 0.0f);
        last = position;
        placed = true;
    }

    // The order matters: bodies are placed first, so that fixtures are created where they belong;
    // masses come last, because Box2D recomputes a body's mass when fixtures are added or removed.
    void Sync() {
        for (auto& [id, body] : bodies) {
            if (!body->body_) continue;
            SyncBodyPosition(body->body_, ObjectPosition(*body), body->lastSynced_, body->synced_);
        }
        for (auto& [id, c] : colliders) {
            b2Body* target = TargetBody(*c);
            if (c->fixture_ && (c->fixture_->GetBody() != target || c->shapeDirty_)) {
                DestroyFixture(*c);
            }
            if (!c->fixture_) BuildFixture(*c, target);
            ApplyFilter(*c, c->GetGameObject().Layer());
            // Only a collider's own static body is placed here; on a Body2D the fixture moves with
            // that body.
            if (target == c->ownBody_) {
                SyncBodyPosition(target, ObjectPosition(*c), c->ownBodySynced_, c->ownBodyPlaced_);
            }
        }
        for (auto& [id, body] : bodies) {
            if (body->body_ && body->type_ == BodyType2D::Dynamic) body->ApplyMass();
        }
    }

    // Both directions must allow it. SetLayerCollision writes both, and callers must pass layers
    // from 0 to 31.
    bool LayersCollide(int a, int b) const {
        return (layerMatrix[static_cast<std::size_t>(a)] & (1u << b)) != 0 &&
               (layerMatrix[static_cast<std::size_t>(b)] & (1u << a)) != 0;
    }

    // Floats are compared as raw bits, so a NaN equals itself and does not mark its collider as
    // changed on every pass. A collider without a fixture gets null addresses and the identity
    // transform.
    static TriggerInput InputOf(std::uint64_t id, const Collider2D& c) {
        const b2Fixture* f = c.fixture_;
        const b2Body* body = f ? f->GetBody() : nullptr;
        b2Transform t;
        t.SetIdentity();
        if (body) t = body->GetTransform();
        auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
        return {id,
                f,
                body,
                (c.isTrigger_ ? 1u : 0u) | (static_cast<std::uint32_t>(c.shape_) << 1),
                c.GetGameObject().Layer(),
                {bits(t.p.x), bits(t.p.y), bits(t.q.s), bits(t.q.c)},
                {bits(c.radius_), bits(c.size_.x), bits(c.size_.y), bits(c.offset_.x),
                 bits(c.offset_.y), bits(c.pointA_.x), bits(c.pointA_.y), bits(c.pointB_.x),
                 bits(c.pointB_.y)}};
    }

    // The colliders a trigger touches depend only on its own and their fixtures, bodies,
    // transforms, shapes and layers, and on the layer matrix.
    const std::set<PairKey>& CurrentTriggerPairs() {
        readingInputs.clear();
        for (const auto& [id, c] : colliders) readingInputs.push_back(InputOf(id, *c));
        // A changed layer matrix can alter any pair, so nothing from the last pass is reused then,
        // nor on the first pass.
        const bool full = !triggerPairsKnown || layerMatrix != triggerLayers;
        // Both lists run in id order.
        changedIds.clear();
        changed.clear();
        changedBoxes.clear();
        auto last = triggerInputs.begin();
        for (const TriggerInput& now : readingInputs) {
            while (last != triggerInputs.end() && last->id < now.id) ++last;
            // New or altered since the last pass. With ids 1 and 3 last time and 1, 2, 3 now, the
            // walk stops at 3 when looking for 2, so 2 counts as changed.
            if (last == triggerInputs.end() || last->id != now.id || !(*last == now)) {
                changedIds.push_back(now.id);
                changed.push_back(colliders.at(now.id));
            }
        }
        // The sizes are compared because a removed collider never shows up in changed: going from
        // three colliders to two leaves changed empty, yet its pairs must go.
        if (!full && changed.empty() && readingInputs.size() == triggerInputs.size())
            return triggerPairs;
        // Colliders without a fixture leave this list but stay in changedIds, so old hits on them
        // are still dropped below. The boxes are gathered afterwards to match changed index by
        // index.
        std::erase_if(changed, [](Collider2D* c) { return c->fixture_ == nullptr; });
        for (Collider2D* c : changed) changedBoxes.push_back(TreeBoxOf(*c->fixture_));
        readingHits.clear();
        for (const auto& [id, c] : colliders) {
            if (!c->fixture_ || !c->isTrigger_) continue;
            std::vector<std::uint64_t>& hits = readingHits[id];
            if (full || std::binary_search(changedIds.begin(), changedIds.end(), id)) {
                QueryHits(*c, hits);
                continue;
            }
            // For an unchanged trigger, earlier hits are kept when the other collider still exists
            // and did not change. The changed ones are tested again in the next loop, so none is
            // added twice.
            for (std::uint64_t other : triggerHits[id]) {
                if (colliders.contains(other) &&
                    !std::binary_search(changedIds.begin(), changedIds.end(), other))
                    hits.push_back(other);
            }
            for (std::size_t i = 0; i < changed.size(); ++i) {
                // What the tree would find around c: its box against each leaf's.
                const std::optional<b2AABB>& box = changedBoxes[i];
                if (!box || !b2TestOverlap(*box, c->fixture_->GetAABB(0))) continue;
                if (Touches(*c, *changed[i])) hits.push_back(changed[i]->InstanceId());
            }
        }
        triggerPairs.clear();
        for (const auto& [id, hits] : readingHits) {
            // Two triggers that touch each list the other; putting the lower id first makes (3, 7)
            // and (7, 3) one entry.
            for (std::uint64_t other : hits) triggerPairs.insert(std::minmax(id, other));
        }
        triggerHits.swap(readingHits);
        triggerInputs.swap(readingInputs);
        triggerLayers = layerMatrix;
        triggerPairsKnown = true;
        return triggerPairs;
    }

    // Whether trigger c touches other, a fixture the tree found around c's box: not on c's
    // body, on a layer c meets, overlapping it.
    bool Touches(Collider2D& c, Collider2D& other) const {
        b2Fixture* f = other.fixture_;
        // Colliders sharing a Body2D never trigger each other. Without a Body2D each collider has
        // its own static body, so two on the same object can.
        if (&other == &c || f->GetBody() == c.fixture_->GetBody()) return false;
        if (!LayersCollide(c.GetGameObject().Layer(), other.GetGameObject().Layer())) return false;
        // Testing the shapes directly also covers two static or kinematic bodies, between which
        // Box2D makes no contacts.
        return b2TestOverlap(c.fixture_->GetShape(), 0, f->GetShape(), 0,
                             c.fixture_->GetBody()->GetTransform(), f->GetBody()->GetTransform());
    }

    // The (enlarged) box the tree keeps for a fixture, which its queries test; none when the
    // fixture is not in the tree.
    std::optional<b2AABB> TreeBoxOf(b2Fixture& fixture) const {
        // Finds the fixture's tree entry by querying with its own box until the callback meets
        // that fixture, then reads the enlarged box by proxy id.
        const b2BroadPhase& tree = world.GetContactManager().m_broadPhase;
        struct Finder {
            const b2BroadPhase* tree;
            const b2Fixture* fixture;
            int32 proxy = -1;
            bool QueryCallback(int32 id) {
                auto* p = static_cast<const b2FixtureProxy*>(tree->GetUserData(id));
                if (p->fixture != fixture) return true;
                proxy = id;
                return false;
            }
        } finder{&tree, &fixture};
        // Its own box lies inside the tree's.
        tree.Query(&finder, fixture.GetAABB(0));
        if (finder.proxy < 0) return std::nullopt;
        return tree.GetFatAABB(finder.proxy);
    }

    void QueryHits(Collider2D& c, std::vector<std::uint64_t>& hits) {
        FixtureCollector collector;
        world.QueryAABB(&collector, c.fixture_->GetAABB(0));
        for (b2Fixture* f : collector.found) {
            Collider2D* other = ColliderOf(f);
            if (Touches(c, *other)) hits.push_back(other->InstanceId());
        }
    }

    // Both colliders are looked up by id, and again before the second side is told, because the
    // first side's handlers may have unregistered either one.
    void Deliver(const PairKey& key, bool enter) {
        auto a = colliders.find(key.first);
        auto b = colliders.find(key.second);
        if (a == colliders.end() || b == colliders.end()) return;
        Collider2D* first = a->second;
        Collider2D* second = b->second;
        DeliverTrigger(*first, *second, enter);
        if (colliders.count(key.first) && colliders.count(key.second)) {
            DeliverTrigger(*second, *first, enter);
        }
    }

    // Compares the pairs touching now with those reported before. If they were (1, 2) and (2, 5)
    // and are now (2, 5) and (3, 5), then (1, 2) exits and (3, 5) enters.
    void TriggerPass() {
        std::set<PairKey> current = CurrentTriggerPairs();
        std::vector<PairKey> exits;
        std::vector<PairKey> enters;
        std::set_difference(pairs.begin(), pairs.end(), current.begin(), current.end(),
                            std::back_inserter(exits));
        std::set_difference(current.begin(), current.end(), pairs.begin(), pairs.end(),
                            std::back_inserter(enters));
        // Updated before any handler runs, so an Unregister made from a handler works on the new
        // set and does not repeat exits already listed here.
        pairs = std::move(current);
        for (const PairKey& key : exits) Deliver(key, false);
        for (const PairKey& key : enters) {
            // An earlier handler may have unregistered one of the two, which takes the pair out of
            // the set; its enter is then skipped.
            if (pairs.count(key)) Deliver(key, true);
        }
    }

    void WriteBackDynamicBodies() {
        for (auto& [id, body] : bodies) {
            if (!body->body_ || body->type_ != BodyType2D::Dynamic) continue;
            Vector2 p = FromB2(body->body_->GetPosition());
            Transform& t = body->GetGameObject().GetTransform();
            // Only x and y come from the simulation; the object keeps its z.
            t.SetPosition({p.x, p.y, t.Position().z});
            // Read back from the transform instead of using p: if the stored position came back
            // slightly different, the next sync would otherwise take it for a move by hand and
            // teleport the body.
            body->lastSynced_ = ObjectPosition(*body);
        }
    }
};

Physics2DWorld& Physics2DWorld::Get() {
    // Never destroyed: components may unregister during static teardown.
    static Physics2DWorld* world = new Physics2DWorld();
    return *world;
}

Physics2DWorld::Physics2DWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying impl_ needs the complete Impl type.
Physics2DWorld::~Physics2DWorld() = default;

void Physics2DWorld::Install(Engine& engine) {
    // Each registration leads here, so a repeat call for the current engine must not add the hooks
    // again.
    if (impl_->engine == &engine) return;
    impl_->engine = &engine;
    engine.AddPhaseHook(FramePhase::PhysicsStep, [this] { Step(Time::FixedDeltaTime()); });
    engine.AddPhaseHook(FramePhase::Quit, [this, e = &engine] {
        // An engine that quits after another was installed must not clear the newer one.
        if (impl_->engine == e) impl_->engine = nullptr;
    });
}

void Physics2DWorld::InstallOnCurrentEngine() {
    if (Engine* engine = Engine::Current()) Install(*engine);
}

Vector2 Physics2DWorld::Gravity() const {
    return FromB2(impl_->world.GetGravity());
}
void Physics2DWorld::SetGravity(Vector2 gravity) {
    impl_->world.SetGravity(ToB2(gravity));
}

void Physics2DWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    // Out-of-range layers are pulled to the nearest valid one: 40 acts as 31.
    layerA = std::clamp(layerA, 0, 31);
    layerB = std::clamp(layerB, 0, 31);
    auto set = [this, collide](int row, int column) {
        auto& bits = impl_->layerMatrix[static_cast<std::size_t>(row)];
        bits = collide ? (bits | (1u << column)) : (bits & ~(1u << column));
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // Masks depend on the matrix, so every cached layer is invalidated and the next sync writes
    // the filters again. Triggers notice the change by comparing the matrix itself.
    for (auto& [id, c] : impl_->colliders) c->category_ = -1;
}

bool Physics2DWorld::LayersCollide(int layerA, int layerB) const {
    return impl_->LayersCollide(std::clamp(layerA, 0, 31), std::clamp(layerB, 0, 31));
}

void Physics2DWorld::SyncTransforms() {
    impl_->Sync();
}

// Velocities set since the last step go in before forces, so a force adds to the new velocity.
// Triggers are checked last, at the positions the step produced.
void Physics2DWorld::Step(float dt) {
    impl_->Sync();
    for (auto& [id, body] : impl_->bodies) {
        if (!body->body_) continue;
        if (body->hasPendingVelocity_) {
            body->body_->SetLinearVelocity(ToB2(body->pendingVelocity_));
            body->hasPendingVelocity_ = false;
        }
        if (body->type_ == BodyType2D::Dynamic &&
            (body->pendingForce_.x != 0.0f || body->pendingForce_.y != 0.0f)) {
            // Box2D spreads the force over the step: 10 on a mass of 2 for 0.02 s changes the
            // velocity by 10 / 2 * 0.02 = 0.1.
            body->body_->ApplyForceToCenter(ToB2(body->pendingForce_), true);
        }
        // Cleared for every body type, so a force given to a static or kinematic body is dropped
        // and does not wait for it to become dynamic.
        body->pendingForce_ = {};
    }
    // The solver makes 8 velocity and 3 position iterations. With a dt of 0 or less nothing is
    // simulated, but triggers are still checked.
    if (dt > 0.0f) impl_->world.Step(dt, 8, 3);
    impl_->WriteBackDynamicBodies();
    impl_->TriggerPass();
}

std::vector<Collider2D*> Physics2DWorld::OverlapCircle(Vector2 center, float radius,
                                                       std::uint32_t layerMask,
                                                       bool includeTriggers) {
    impl_->SyncForQuery();
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 0.0f);
    b2Transform at;
    at.Set(ToB2(center), 0.0f);
    b2AABB box;
    box.lowerBound = ToB2(center - Vector2{radius, radius});
    box.upperBound = ToB2(center + Vector2{radius, radius});
    FixtureCollector collector;
    // The tree query only yields candidates whose enlarged boxes meet the square; the exact shape
    // test follows below.
    impl_->world.QueryAABB(&collector, box);
    std::vector<Collider2D*> found;
    for (b2Fixture* f : collector.found) {
        Collider2D* c = ColliderOf(f);
        if (!includeTriggers && c->isTrigger_) continue;
        // The mask is tested against the object's full 32-layer number, not the folded 16-bit
        // filter.
        if (!(layerMask & (1u << c->GetGameObject().Layer()))) continue;
        if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform()))
            continue;
        found.push_back(c);
    }
    // The tree's order depends on its internal layout; sorting by id gives callers a stable one.
    std::sort(found.begin(), found.end(), [](const Collider2D* a, const Collider2D* b) {
        return a->InstanceId() < b->InstanceId();
    });
    return found;
}

std::vector<CastHit2D> Physics2DWorld::CircleCastAll(Vector2 origin, float radius,
                                                     Vector2 direction, float distance,
                                                     std::uint32_t layerMask, bool includeTriggers,
                                                     std::size_t maxHits) {
    std::vector<CastHit2D> hits;
    Vector2 dir = direction.Normalized();
    // A zero direction or negative distance finds nothing. A distance of 0 goes on and reports
    // what the circle already overlaps.
    if ((dir.x == 0.0f && dir.y == 0.0f) || distance < 0.0f || maxHits == 0) return hits;
    impl_->SyncForQuery();
    Vector2 end = origin + dir * distance;
    b2AABB box;
    box.lowerBound = {std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius};
    box.upperBound = {std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius};
    FixtureCollector collector;
    // Borrows the kept buffer for its capacity; it is handed back below once the candidates are
    // picked.
    collector.found.swap(impl_->castFound);
    collector.found.clear();
    impl_->world.QueryAABB(&collector, box);

    std::vector<CastCandidate>& candidates = impl_->castCandidates;
    candidates.clear();
    for (b2Fixture* f : collector.found) {
        Collider2D* c = ColliderOf(f);
        if (!includeTriggers && c->isTrigger_) continue;
        if (!(layerMask & (1u << c->GetGameObject().Layer()))) continue;
        float nearest = CastLowerBound(f, origin, dir, radius);
        if (nearest <= distance) candidates.push_back({f, nearest});
    }
    // Sorting by lower bound pays only when hits can be cut off; otherwise every candidate has to
    // be cast anyway.
    const bool bounded = maxHits < candidates.size();
    if (bounded) {
        std::sort(
            candidates.begin(), candidates.end(),
            [](const CastCandidate& a, const CastCandidate& b) { return a.nearest < b.nearest; });
    }
    collector.found.swap(impl_->castFound);
    std::vector<float>& kept = impl_->castKept;  // the distances of the nearest maxHits so far
    kept.clear();
    for (const CastCandidate& candidate : candidates) {
        // Every candidate left starts further than the nearest maxHits found: none can join them.
        if (bounded && kept.size() == maxHits && candidate.nearest > kept.back()) break;
        std::optional<CastHit2D> hit =
            CastAgainst(candidate.fixture, origin, dir, radius, distance);
        if (!hit) continue;
        hits.push_back(*hit);
        if (bounded) {
            // Inserting at the upper bound keeps the list ascending, so back() is the furthest
            // distance that still counts.
            kept.insert(std::upper_bound(kept.begin(), kept.end(), hit->distance), hit->distance);
            if (kept.size() > maxHits) kept.pop_back();
        }
    }
    std::sort(hits.begin(), hits.end(), [](const CastHit2D& a, const CastHit2D& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->InstanceId() < b.collider->InstanceId();
    });
    // hits may hold more than maxHits, since each hit was added before its rank was known.
    if (hits.size() > maxHits) hits.resize(maxHits);
    return hits;
}

std::size_t Physics2DWorld::ColliderCount() const {
    return impl_->colliders.size();
}
std::size_t Physics2DWorld::TriggerPairCount() const {
    return impl_->pairs.size();
}

// Only records the collider; the next sync builds its fixture, once its body can be determined.
void Physics2DWorld::Register(Collider2D& collider) {
    impl_->colliders[collider.InstanceId()] = &collider;
    collider.shapeDirty_ = true;
    InstallOnCurrentEngine();
}

void Physics2DWorld::Unregister(Collider2D& collider) {
    std::uint64_t id = collider.InstanceId();
    // A second call, including one made from the handlers below, ends here.
    if (!impl_->colliders.count(id)) return;
    std::vector<std::uint64_t> partners;
    // The pairs are removed and the partners noted before any handler runs, so no later pass
    // reports these exits again.
    for (auto it = impl_->pairs.begin(); it != impl_->pairs.end();) {
        if (it->first == id || it->second == id) {
            partners.push_back(it->first == id ? it->second : it->first);
            it = impl_->pairs.erase(it);
        } else {
            ++it;
        }
    }
    impl_->DestroyFixture(collider);
    impl_->DestroyOwnBody(collider);
    impl_->colliders.erase(id);
    for (std::uint64_t partnerId : partners) {
        // An earlier exit handler may have unregistered this partner, so it is looked up again.
        auto partner = impl_->colliders.find(partnerId);
        if (partner == impl_->colliders.end()) continue;
        Collider2D* other = partner->second;
        DeliverTrigger(*other, collider, false);
        DeliverTrigger(collider, *other, false);
    }
}

void Physics2DWorld::Register(Body2D& body) {
    if (!body.body_) {
        // Created static; ApplyType below then gives it its real type, gravity scale and mass.
        body.body_ = impl_->CreateBody(b2_staticBody, ObjectPosition(body), &body);
        body.synced_ = true;
        body.lastSynced_ = ObjectPosition(body);
    }
    impl_->bodies[body.InstanceId()] = &body;
    body.ApplyType();
    InstallOnCurrentEngine();
}

void Physics2DWorld::Unregister(Body2D& body) {
    impl_->bodies.erase(body.InstanceId());
    if (!body.body_) return;
    for (auto& [id, c] : impl_->colliders) {
        // DestroyBody takes these fixtures with it. With the pointers cleared, the next sync
        // rebuilds the colliders on whatever body suits them then.
        if (c->fixture_ && c->fixture_->GetBody() == body.body_) c->fixture_ = nullptr;
    }
    impl_->world.DestroyBody(body.body_);
    body.body_ = nullptr;
    body.synced_ = false;
}

// Collider2D members that need Box2D.

Vector2 Collider2D::ClosestPoint(Vector2 point) const {
    Physics2DWorld::Get().impl_->SyncForQuery();
    // A collider that is not registered has no fixture, so the point is returned unchanged.
    if (!fixture_) return point;
    return NearestOnFixture(fixture_, point).first;
}

// Body2D members that need Box2D.

void Body2D::ApplyType() {
    if (!body_) return;
    switch (type_) {
        case BodyType2D::Static:
            body_->SetType(b2_staticBody);
            break;
        case BodyType2D::Kinematic:
            body_->SetType(b2_kinematicBody);
            break;
        case BodyType2D::Dynamic:
            body_->SetType(b2_dynamicBody);
            break;
    }
    // Box2D keeps moving a kinematic body by its velocity, so one left over from dynamic
    // simulation would carry it away from its object.
    if (type_ != BodyType2D::Dynamic) body_->SetLinearVelocity({0.0f, 0.0f});
    body_->SetGravityScale(gravityScale_);
    // Must follow SetType, which makes Box2D recompute the mass from the fixtures.
    ApplyMass();
}

void Body2D::ApplyMass() {
    if (!body_ || type_ != BodyType2D::Dynamic) return;
    // Sync calls this each time, so an unchanged mass costs only this comparison.
    if (body_->GetMass() == mass_) return;
    b2MassData data;
    // Replaces the mass derived from area and density: a 2 by 3 box would weigh 6, but gets mass_
    // instead.
    data.mass = mass_;
    data.center = {0.0f, 0.0f};
    data.I = 0.0f;
    body_->SetMassData(&data);
}

Vector2 Body2D::Velocity() const {
    // A velocity waiting for the next step is returned at once, so a read after a set agrees with
    // it even though Box2D has not been told yet.
    if (hasPendingVelocity_ || !body_) return pendingVelocity_;
    return FromB2(body_->GetLinearVelocity());
}

Physics2DWorld::QueryBatch::QueryBatch() {
    Impl& impl = *Physics2DWorld::Get().impl_;
    // Only the outermost batch syncs; nested ones just raise the count.
    if (impl.openBatches++ == 0) impl.Sync();
}

Physics2DWorld::QueryBatch::~QueryBatch() {
    --Physics2DWorld::Get().impl_->openBatches;
}

}  // namespace Velmora::Engine

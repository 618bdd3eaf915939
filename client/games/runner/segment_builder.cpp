/*
 * Turns a pattern's layout into a segment of live objects: ground boxes, obstacles, bonuses, coin
 * trails, safe points and tunnels, all placed relative to one root. A table indexed by item kind
 * supplies tag, layer, box size and height, and lane numbers become x positions through the
 * builder's lane list. Building is const and keeps nothing back, so one builder can make any
 * number of segments. The tags and boxes set here are also what the view reads later to draw the
 * objects.
 */
#include "client/games/runner/segment_builder.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "client/games/runner/bumper.hpp"
#include "client/games/runner/coin_trail.hpp"
#include "client/games/runner/energy_bonus.hpp"
#include "client/games/runner/multiplier_bonus.hpp"
#include "client/games/runner/pattern_settings_so.hpp"
#include "client/games/runner/runner_layers.hpp"
#include "client/games/runner/track_segment.hpp"
#include "client/games/runner/tunnel_camera_collider.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics3d/box_collider3d.hpp"
#include "engine/physics3d/sphere_collider3d.hpp"
#include "engine/spline/spline_mover.hpp"

namespace Velmora::Runner {

using Engine::GameObject;
using Engine::Vector3;

namespace {

struct KindInfo {
    const char* tag;
    int layer;
    Vector3 size;
    // Height of the box's centre above the ground surface. The overhead bar is 1.8 high around
    // 2.1, so it spans 1.2 to 3.0 and leaves 1.2 free below it.
    float centreY;
};

// Indexed by TrackItemKind. A barrier is cleared by a jump (apex 1.2), an overhead
// bar by a slide (the sliding box is 1 high), a wall only by changing lane.
constexpr std::array<KindInfo, 7> kKinds{{
    {"Barrier", RunnerLayers::Obstacle, {1.8f, 0.8f, 0.6f}, 0.4f},
    {"Wall", RunnerLayers::Obstacle, {1.8f, 3.0f, 0.6f}, 1.5f},
    {"Overhead", RunnerLayers::Obstacle, {1.8f, 1.8f, 0.6f}, 2.1f},
    {"Small", RunnerLayers::SmallObstacle, {1.8f, 0.5f, 0.6f}, 0.25f},
    {"Bumper", RunnerLayers::Bumper, {1.6f, 0.6f, 1.0f}, 0.3f},
    {"Energy", RunnerLayers::Bonus, {0.8f, 0.8f, 0.8f}, 1.0f},
    {"Multiplier", RunnerLayers::Bonus, {0.8f, 0.8f, 0.8f}, 1.0f},
}};

// The name doubles as the tag, and RunnerView picks colour and shape by that tag, so renaming an
// object here changes how it is drawn. The position is relative to the parent.
GameObject& Child(const std::string& name, GameObject& parent, Vector3 local, int layer = 0) {
    GameObject& o = GameObject::Create(name, &parent);
    o.SetLayer(layer);
    o.SetTag(name);
    o.GetTransform().SetLocalPosition(local);
    return o;
}

Engine::BoxCollider3D& AddBox(GameObject& o, Vector3 size, bool trigger) {
    auto& box = o.AddComponent<Engine::BoxCollider3D>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return box;
}

}  // namespace

// Reads the same table as Build, so callers get the size of the collider that is really placed. An
// index outside the table throws.
Vector3 SegmentBuilder::ItemSize(int kindIndex) {
    return kKinds.at(kindIndex).size;
}
float SegmentBuilder::ItemCentreY(int kindIndex) {
    return kKinds.at(kindIndex).centreY;
}

// Makes a bumper travel from its own lane to toLane. It stays still when the target is not a lane
// or is the lane it stands in. The box must already be on the object, because its collider is
// fetched without a test.
void SegmentBuilder::AddSweep(GameObject& bumper, const TrackItem& item, float y) const {
    int lanes = static_cast<int>(lanes_.size());
    if (item.toLane < 0 || item.toLane >= lanes || item.toLane == item.lane) return;
    std::vector<Vector3> points;
    int step = item.toLane > item.lane ? 1 : -1;
    for (int lane = item.lane;; lane += step) {
        // One point for each lane passed, both ends included: lane 2 to lane 0 gives the x of
        // lanes 2, 1 and 0. Height and z match the bumper's own placement in the segment.
        points.push_back({LaneX(lane), y, item.z});
        if (lane == item.toLane) break;
    }
    bumper.AddComponent<Engine::SplineMover>(Engine::Spline(points), item.moveSpeed);
    // A moving shape is synced for every query, so look-ahead casts see it where it is.
    bumper.GetComponent<Engine::BoxCollider3D>()->SetKinematic(true);
}

// Lanes out of range go to the nearest edge: of three lanes, 5 becomes 2 and -1 becomes 0. The
// empty list is handled first, since the clamp would otherwise have an upper bound below its lower
// one.
float SegmentBuilder::LaneX(int lane) const {
    if (lanes_.empty()) return 0.0f;
    return lanes_[static_cast<std::size_t>(
        std::clamp(lane, 0, static_cast<int>(lanes_.size()) - 1))];
}

TrackSegment& SegmentBuilder::Build(const PatternSettingsSO& pattern, GameObject* parent,
                                    Vector3 position) const {
    GameObject& root = GameObject::Create(pattern.name, parent);
    root.GetTransform().SetPosition(position);
    root.GetTransform().SetRotation(Engine::Quaternion::Identity());

    GameObject& entries = Child("Entries", root, {});
    Child("Entry", entries, {0, 0, 0});
    Child("Entry", entries, {0, 0, pattern.length});

    // Lane count times spacing plus a margin: three lanes 2.23 apart give 8.19, so the edges are
    // about 4.1 from the middle. The spacing is taken from the first two lanes, which assumes even
    // gaps; a single lane counts as 2 wide.
    float width = static_cast<float>(lanes_.size()) *
                      (lanes_.size() > 1 ? std::fabs(lanes_[1] - lanes_[0]) : 2.0f) +
                  1.5f;
    // Each box is 1 high and centred at -0.5, which puts its top at height 0, the level that the
    // other heights here are measured from. Whatever lies between two spans is a hole.
    for (const Span& g : pattern.ground) {
        GameObject& ground =
            Child("Ground", root, {0, -0.5f, (g.from + g.to) * 0.5f}, RunnerLayers::Ground);
        AddBox(ground, {width, 1.0f, g.to - g.from}, false);
    }

    for (const TrackItem& item : pattern.items) {
        const KindInfo& kind = kKinds.at(static_cast<std::size_t>(item.kind));
        GameObject& o = Child(kind.tag, root, {LaneX(item.lane), kind.centreY, item.z}, kind.layer);
        // A trigger, so it does not act as solid ground. It has to be added before the switch
        // because AddSweep looks it up.
        AddBox(o, kind.size, true);
        switch (item.kind) {
            case TrackItemKind::Bumper:
                o.AddComponent<Bumper>();
                AddSweep(o, item, kind.centreY);
                break;
            case TrackItemKind::Energy:
                o.AddComponent<EnergyBonus>();
                break;
            case TrackItemKind::Multiplier:
                o.AddComponent<MultiplierBonus>(scoring_);
                break;
            default:
                break;
        }
    }

    for (const CoinTrailLayout& c : pattern.coins) {
        GameObject& o = Child("CoinTrail", root, {LaneX(c.lane), 0.8f, c.from});
        float length = c.to - c.from;
        std::vector<Vector3> points{{0, 0, 0}};
        // With a height the trail arches through a middle point: from 10 to 18 at height 1.5 it
        // passes (0, 0, 0), (0, 1.5, 4) and (0, 0, 8), measured from the trail object. Without one
        // it is a straight line.
        if (c.height != 0.0f) points.push_back({0, c.height, length * 0.5f});
        points.push_back({0, 0, length});
        o.AddComponent<CoinTrail>(c.count, Engine::Spline(points));
    }

    // The test also protects the loop below, which would never end with a step of zero.
    if (pattern.safePointSpacing > 0.0f) {
        for (const Span& g : pattern.ground) {
            // Keeps 1 clear of both ends of the ground. A span from 0 to 20 with spacing 5 gets
            // points at 1, 6, 11 and 16, and a span shorter than 2 gets none.
            for (float z = g.from + 1.0f; z <= g.to - 1.0f; z += pattern.safePointSpacing) {
                for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
                    // Never on an item of the lane.
                    bool blocked = std::any_of(pattern.items.begin(), pattern.items.end(),
                                               [&](const TrackItem& item) {
                                                   return item.lane == static_cast<int>(lane) &&
                                                          std::fabs(item.z - z) < 2.5f;
                                               });
                    // Only this lane is skipped; the others can still get a point at the same z.
                    if (blocked) continue;
                    GameObject& safe =
                        Child("SafePoint", root, {lanes_[lane], 0.5f, z}, RunnerLayers::SafePoint);
                    auto& sphere = safe.AddComponent<Engine::SphereCollider3D>();
                    sphere.SetRadius(0.3f);
                    sphere.SetTrigger(true);
                }
            }
        }
    }

    for (const Span& t : pattern.tunnels) {
        GameObject& tunnel = Child("Tunnel", root, {0, 2.0f, (t.from + t.to) * 0.5f});
        // Spans heights 0 to 4 over the full track width. RunnerView takes the walls and roof from
        // this box, so its size sets the look as well as the trigger.
        AddBox(tunnel, {width, 4.0f, t.to - t.from}, true);
        tunnel.AddComponent<TunnelCameraCollider>();
    }

    // Added last, when the entries and all other children are already in place under the root.
    return root.AddComponent<TrackSegment>(&pattern);
}

}  // namespace Velmora::Runner

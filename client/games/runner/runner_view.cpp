#include "client/games/runner/runner_view.hpp"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "client/games/runner/camera_manager.hpp"
#include "client/games/runner/runner_meshes.hpp"
#include "client/games/runner/track_manager.hpp"
#include "client/games/runner/track_segment.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics3d/box_collider3d.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/scene/mesh_renderer.hpp"
#include "engine/ui/svg_art.hpp"
#include "engine/ui/ui_factory.hpp"

namespace Velmora::Runner {

using Engine::Color;
using Engine::Mesh;
using Engine::Vector3;
using RunnerMeshes::AddMesh;
using RunnerMeshes::ShadedBox;

namespace {

// Kinds read at a glance: warm reds for what hurts, gold coins, cool bonuses, in the theme's
// colours; other tags draw nothing of their own.
Color ColourOf(const std::string& tag) {
    static const std::pair<const char*, const char*> kDrawn[] = {
        {"Ground", "runner.Ground"},
        {"Barrier", "runner.Barrier"},
        {"Wall", "runner.Wall"},
        {"Overhead", "runner.Overhead"},
        {"Small", "runner.Small"},
        {"Bumper", "runner.Bumper"},
        {"Coin", "runner.Coin"},
        {"Energy", "runner.Energy"},
        {"Multiplier", "runner.Multiplier"},
        {"Tunnel", "runner.Tunnel"}};
    for (const auto& [drawn, colour] : kDrawn) {
        if (tag == drawn) return Engine::UiFactory::Theme().Named(colour);
    }
    return Color::Clear();
}

}  // namespace

void RunnerView::Awake() {
    view_.SetProjection(Engine::Camera::Projection::Perspective);
    view_.SetFieldOfView(60.0f);
    view_.SetNearPlane(0.3f);
    // Sky, sun and hills behind the track and the towers.
    view_.SetBackdrop([](Engine::Renderer& renderer) {
        const Engine::Vector2 screen = renderer.ScreenSize();
        Engine::SvgArt::Main().Draw(renderer, "BerryDash_Background", {0, 0, screen.x, screen.y});
    });
    Engine::Camera::SetMain(&view_);
}

void RunnerView::OnDestroy() {
    // Cleared only if it is still ours; a camera that has taken over since is left in place.
    if (Engine::Camera::Main() == &view_) Engine::Camera::SetMain(nullptr);
}

void RunnerView::Decorate(Engine::GameObject& o) {
    const std::string& tag = o.Tag();
    Color colour = ColourOf(tag);
    if (colour.a == 0) return;
    if (tag == "Tunnel") {
        // Walls and a roof over the track; the trigger box gives the size.
        auto* box = o.GetComponent<Engine::BoxCollider3D>();
        if (!box) return;
        Vector3 s = box->Size();
        AddMesh(o, ShadedBox({0.4f, s.y, s.z}, colour), {-s.x * 0.5f, 0, 0});
        AddMesh(o, ShadedBox({0.4f, s.y, s.z}, colour), {s.x * 0.5f, 0, 0});
        AddMesh(o, ShadedBox({s.x + 0.4f, 0.3f, s.z}, colour), {0, s.y * 0.5f, 0});
        return;
    }
    if (tag == "Player") return;  // the character draws itself (CharacterPose)
    if (tag == "Coin") {
        AddMesh(o, ShadedBox({0.5f, 0.5f, 0.12f}, colour));
        return;
    }
    if (auto* box = o.GetComponent<Engine::BoxCollider3D>()) {
        if (tag == "Ground") {
            // The top face in short tiles, so the bend curves it and the near ones clip
            // cleanly; lane stripes on top; alternate tiles a shade apart show the speed.
            Vector3 s = box->Size();
            Mesh top;
            const float tile = 2.0f;
            int count = std::max(1, static_cast<int>(s.z / tile + 0.5f));
            float step = s.z / static_cast<float>(count);
            auto quad = [&top](float x0, float x1, float z0, float z1, float y, Color c) {
                int base = static_cast<int>(top.positions.size());
                top.positions.insert(top.positions.end(),
                                     {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}});
                top.colors.insert(top.colors.end(), {c, c, c, c});
                top.indices.insert(top.indices.end(),
                                   {base, base + 2, base + 1, base, base + 3, base + 2});
            };
            const Color stripe = Engine::UiFactory::Theme().Named("runner.laneStripe");
            for (int i = 0; i < count; ++i) {
                float z0 = -s.z * 0.5f + step * static_cast<float>(i);
                float shade = i % 2 ? 1.0f : 0.9f;
                quad(-s.x * 0.5f, s.x * 0.5f, z0, z0 + step, s.y * 0.5f,
                     {colour.r * shade, colour.g * shade, colour.b * shade, 1});
                for (float x : {-1.115f, 1.115f})
                    quad(x - 0.05f, x + 0.05f, z0, z0 + step, s.y * 0.5f + 0.01f, stripe);
            }
            AddMesh(o, std::move(top));
            return;
        }
        AddMesh(o, ShadedBox(box->Size(), colour), box->Center());
    }
}

void RunnerView::AddScenery(TrackSegment& segment) {
    // Towers beside the track fill the view above the horizon and show the speed. Their
    // heights vary by place only, never by a draw, so the match's generator is untouched.
    // Only the two faces the camera can see are drawn: their front and the side facing
    // the track (they stand taller than the camera, so their tops stay out of sight).
    constexpr float kSpacing = 8.0f;
    constexpr float kSide = 5.6f;  // beyond the track's edge at about 4.1
    constexpr float kHalf = 0.8f;
    Mesh towers;
    auto quad = [&towers](Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color low, Color high) {
        int base = static_cast<int>(towers.positions.size());
        towers.positions.insert(towers.positions.end(), {a, b, c, d});
        towers.colors.insert(towers.colors.end(), {low, low, high, high});
        towers.indices.insert(towers.indices.end(),
                              {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    int index = 0;
    // Rows start 3 into the segment, so a length of 20 gets rows at 3, 11 and 19, and one of 3 or
    // less gets none.
    for (float z = 3.0f; z < segment.WorldLength(); z += kSpacing, ++index) {
        for (int side = 0; side < 2; ++side) {
            // The remainder adds 0 to 8 in a scattered but repeatable way: row 1 on the right
            // gives 4 + (37 + 11) % 9 = 7, the same in every segment.
            float top = 4.0f + static_cast<float>((index * 37 + side * 11) % 9);
            float sign = side ? 1.0f : -1.0f;
            // Odd rows stand 0.8 further out, which breaks up the line. The inner faces of the
            // even rows are then at 5.6 - 0.8 = 4.8, still clear of the track.
            float x = sign * (kSide + 0.8f * static_cast<float>(index % 2));
            float shade = 0.85f + 0.05f * static_cast<float>((index + side) % 3);
            Color front{0.26f * shade, 0.28f * shade, 0.45f * shade, 1};
            Color frontLow{front.r * 0.6f, front.g * 0.6f, front.b * 0.6f, 1};
            Color inner{front.r * 0.75f, front.g * 0.75f, front.b * 0.75f, 1};
            Color innerLow{inner.r * 0.6f, inner.g * 0.6f, inner.b * 0.6f, 1};
            // As deep as the underside of the ground boxes, so the feet of the towers do not end
            // at the level of the running surface.
            const float bottom = -1.0f, x0 = x - kHalf, x1 = x + kHalf;
            quad({x0, bottom, z - kHalf}, {x1, bottom, z - kHalf}, {x1, top, z - kHalf},
                 {x0, top, z - kHalf}, frontLow, front);
            // The face nearer the track: 4.8 for a right-hand tower at 5.6, and -4.8 for its
            // left-hand counterpart.
            float xi = x - sign * kHalf;
            quad({xi, bottom, z - kHalf}, {xi, bottom, z + kHalf}, {xi, top, z + kHalf},
                 {xi, top, z - kHalf}, innerLow, inner);
        }
    }
    // Hung under the segment so that ShowSegment finds its renderer among the children. All towers
    // share one mesh and so need a single renderer.
    Engine::GameObject& scenery = Engine::GameObject::Create("Scenery", &segment.GetGameObject());
    AddMesh(scenery, std::move(towers));
}

// Walks the tree with an explicit stack. The order of the visits does not matter, as each object
// is decorated from its own tag and box alone.
void RunnerView::DecorateSegment(Engine::GameObject& segment) {
    std::vector<Engine::GameObject*> pending{&segment};
    while (!pending.empty()) {
        Engine::GameObject* o = pending.back();
        pending.pop_back();
        Decorate(*o);
        for (Engine::GameObject* child : o->Children()) pending.push_back(child);
    }
}

// Switches renderers rather than objects, so colliders and other components carry on while the
// segment is out of sight.
void RunnerView::ShowSegment(Engine::GameObject& segment, bool shown) {
    for (Engine::MeshRenderer* mesh : segment.GetComponentsInChildren<Engine::MeshRenderer>(true))
        mesh->SetEnabled(shown);
}

void RunnerView::LateUpdate() {
    if (camera_) view_.SetPosition(camera_->GetTransform().Position());
    if (!track_) return;
    // Rebuilt each frame from the segments that exist now, so entries of removed segments fall
    // away when it replaces the old map.
    std::map<std::uint64_t, bool> shown;
    for (TrackSegment* segment : track_->Segments()) {
        Engine::GameObject& object = segment->GetGameObject();
        // Keyed by id because the address of a destroyed object can be given to a later one, which
        // would then pass for decorated.
        auto known = shown_.find(object.InstanceId());
        if (known == shown_.end()) {
            DecorateSegment(object);
            AddScenery(*segment);
        }
        Vector3 start;
        Engine::Quaternion heading;
        segment->GetPointAt(0.0f, start, heading);
        // Only the segment's start is compared. With the camera at z 100 a segment starting at 225
        // is drawn and one at 235 is not. One that starts behind the camera gives a negative
        // distance and stays drawn, as its far end may still be ahead.
        bool inView = start.z - view_.Position().z < kDrawDistance;
        // A new segment needs the first call too, since its renderers were only just added.
        if (known == shown_.end() || known->second != inView) ShowSegment(object, inView);
        shown[object.InstanceId()] = inView;
    }
    shown_ = std::move(shown);
}

}  // namespace Velmora::Runner

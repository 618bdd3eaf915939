#include "client/games/runner/runner_view.hpp"

#include <algorithm>
#include <string>

#include "client/games/runner/camera_manager.hpp"
#include "client/games/runner/runner_meshes.hpp"
#include "client/games/runner/track_manager.hpp"
#include "client/games/runner/track_segment.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics3d/box_collider3d.hpp"
#include "engine/render/scene/mesh_renderer.hpp"

namespace Velmora::Runner {

using Engine::Color;
using Engine::Mesh;
using Engine::Vector3;
using RunnerMeshes::AddMesh;
using RunnerMeshes::ShadedBox;

namespace {

// Kinds read at a glance: warm reds for what hurts, gold coins, cool bonuses.
Color ColourOf(const std::string& tag) {
    if (tag == "Ground") return {0.33f, 0.36f, 0.42f, 1};
    if (tag == "Barrier") return {0.90f, 0.45f, 0.10f, 1};
    if (tag == "Wall") return {0.80f, 0.15f, 0.18f, 1};
    if (tag == "Overhead") return {0.95f, 0.30f, 0.55f, 1};
    if (tag == "Small") return {0.98f, 0.70f, 0.20f, 1};
    if (tag == "Bumper") return {0.55f, 0.25f, 0.85f, 1};
    if (tag == "Coin") return {1.00f, 0.85f, 0.10f, 1};
    if (tag == "Energy") return {0.20f, 0.90f, 0.40f, 1};
    if (tag == "Multiplier") return {0.20f, 0.70f, 1.00f, 1};
    if (tag == "Tunnel") return {0.20f, 0.22f, 0.30f, 1};
    return Color::Clear();
}

}  // namespace

void RunnerView::Awake() {
    view_.SetProjection(Engine::Camera::Projection::Perspective);
    view_.SetFieldOfView(60.0f);
    view_.SetNearPlane(0.3f);
    Engine::Camera::SetMain(&view_);
}

void RunnerView::OnDestroy() {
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
            for (int i = 0; i < count; ++i) {
                float z0 = -s.z * 0.5f + step * static_cast<float>(i);
                float shade = i % 2 ? 1.0f : 0.9f;
                quad(-s.x * 0.5f, s.x * 0.5f, z0, z0 + step, s.y * 0.5f,
                     {colour.r * shade, colour.g * shade, colour.b * shade, 1});
                for (float x : {-1.115f, 1.115f})
                    quad(x - 0.05f, x + 0.05f, z0, z0 + step, s.y * 0.5f + 0.01f,
                         {0.62f, 0.65f, 0.72f, 1});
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
    constexpr float kSpacing = 6.0f;
    constexpr float kSide = 5.6f;  // beyond the track's edge at about 4.1
    Mesh towers;
    int index = 0;
    for (float z = 3.0f; z < segment.WorldLength(); z += kSpacing, ++index) {
        for (int side = 0; side < 2; ++side) {
            float height = 5.0f + static_cast<float>((index * 37 + side * 11) % 9);
            float x = (side ? 1.0f : -1.0f) * (kSide + 0.8f * static_cast<float>(index % 2));
            float shade = 0.85f + 0.05f * static_cast<float>((index + side) % 3);
            Mesh tower =
                ShadedBox({1.6f, height, 1.6f}, {0.24f * shade, 0.26f * shade, 0.42f * shade, 1});
            int base = static_cast<int>(towers.positions.size());
            for (const Vector3& p : tower.positions)
                towers.positions.push_back(p + Vector3{x, height * 0.5f - 1.0f, z});
            towers.colors.insert(towers.colors.end(), tower.colors.begin(), tower.colors.end());
            for (int i : tower.indices) towers.indices.push_back(base + i);
        }
    }
    Engine::GameObject& scenery = Engine::GameObject::Create("Scenery", &segment.GetGameObject());
    AddMesh(scenery, std::move(towers));
}

void RunnerView::DecorateSegment(Engine::GameObject& segment) {
    std::vector<Engine::GameObject*> pending{&segment};
    while (!pending.empty()) {
        Engine::GameObject* o = pending.back();
        pending.pop_back();
        Decorate(*o);
        for (Engine::GameObject* child : o->Children()) pending.push_back(child);
    }
}

void RunnerView::LateUpdate() {
    if (track_) {
        for (TrackSegment* segment : track_->Segments()) {
            if (decorated_.insert(segment->GetGameObject().InstanceId()).second) {
                DecorateSegment(segment->GetGameObject());
                AddScenery(*segment);
            }
        }
        if (decorated_.size() > 64) {
            std::set<std::uint64_t> alive;
            for (TrackSegment* segment : track_->Segments())
                alive.insert(segment->GetGameObject().InstanceId());
            decorated_ = std::move(alive);
        }
    }
    if (camera_) view_.SetPosition(camera_->GetTransform().Position());
}

}  // namespace Velmora::Runner

#pragma once

#include <cstdint>
#include <map>

#include "engine/core/component.hpp"
#include "engine/render/camera.hpp"

namespace Velmora::Runner {

class CameraManager;
class TrackManager;
class TrackSegment;

// Draws the runner's world as triangle meshes: each new segment's ground, obstacles,
// coins, bumpers and bonuses get a mesh and a colour of their kind; the view camera
// looks down the track from the runner camera's place and is the main camera.
class RunnerView : public Engine::Component {
  public:
    RunnerView(TrackManager* track, CameraManager* camera) : track_(track), camera_(camera) {}

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    Engine::Camera& ViewCamera() { return view_; }
    // Adds the meshes of a track object by its tag.
    static void Decorate(Engine::GameObject& object);

    // Segments starting further ahead of the camera than this are not drawn: the bent
    // world has taken even the tallest scenery below the crest of the track by then.
    static constexpr float kDrawDistance = 130.0f;

  private:
    void DecorateSegment(Engine::GameObject& segment);
    void AddScenery(TrackSegment& segment);
    static void ShowSegment(Engine::GameObject& segment, bool shown);

    TrackManager* track_;
    CameraManager* camera_;
    Engine::Camera view_;
    std::map<std::uint64_t, bool> shown_;  // decorated segments, and whether drawn
};

}  // namespace Velmora::Runner

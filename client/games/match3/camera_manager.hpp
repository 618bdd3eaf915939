#pragma once

#include <vector>

#include "client/games/match3/model/match3_board.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/render/camera.hpp"

namespace Velmora::Match3 {

class FitSpriteToCameraFrame;

// Frames the board: the view is as wide as the board's columns plus 0.3 units on each
// side, for any portrait aspect, and its shadow sprites are stretched over the view. It
// owns the board camera and makes it the main camera while enabled.
class CameraManager : public Engine::Component {
  public:
    static constexpr float kSideMargin = 0.3f;
    static constexpr float kResetSize = 6.0f;

    // Scene wiring: the sprites stretched over the view at each Initialize.
    std::vector<Engine::ObjectRef<FitSpriteToCameraFrame>> shadows;

    void Initialize(const CellBounds& bounds);
    void Reset();

    Engine::Camera& BoardCamera() { return camera_; }
    const Engine::Camera& BoardCamera() const { return camera_; }
    // The board camera takes the renderer's screen size (a virtual screen headless).
    void SetScreenSize(Engine::Vector2 pixels) { camera_.SetScreenSize(pixels); }

    void OnEnable() override;
    void OnDisable() override;

  private:
    Engine::Camera camera_;
    Engine::Camera* previousMain_ = nullptr;
};

}  // namespace Velmora::Match3

#pragma once

#include <utility>

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/camera.hpp"

namespace Velmora::Bubble {

// Frames the board: the view's half-height fits the widest row to the screen width;
// the side walls sit one unit beyond the flight bounds. The view stays put.
class CameraManager : public Engine::Component {
  public:
    static CameraManager* Instance() { return instance_; }

    Engine::Camera& GetCamera() { return camera_; }
    const Engine::Camera& GetCamera() const { return camera_; }
    void SetWalls(Engine::GameObject* left, Engine::GameObject* right) {
        _leftBorder = left;
        _rightBorder = right;
    }
    // Once per scene; the top of the view is kept at topY.
    void SetSize(int columnSpan, float centerX, float topY);
    // (top right, bottom left) of the flight bounds.
    std::pair<Engine::Vector2, Engine::Vector2> GetScreenBounds() const;
    void SetupWalls();

    // The view follows the screen's pixel size (window or virtual screen), so touches
    // and drawing convert through the same camera.
    void SyncScreen();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    inline static CameraManager* instance_ = nullptr;
    Engine::Camera camera_;
    Engine::GameObject* _leftBorder = nullptr;
    Engine::GameObject* _rightBorder = nullptr;
    bool _sizeDone = false;
};

}  // namespace Velmora::Bubble

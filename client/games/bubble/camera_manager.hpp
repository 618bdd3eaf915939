#pragma once

#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/scene_singleton.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/camera.hpp"

namespace Velmora::Bubble {

class Bubble;

// Frames the board and follows it: the view's half-height fits the widest row to the
// screen width; the rig (this object, which carries the holders and the side walls) is
// moved so that the camera pivot comes level with the lowest bubble. It always moves
// down, and up only while the top pivot is no more than 1.8 units above the highest
// bubble, so a shrinking board never leaves empty space above it.
class CameraManager : public Engine::Component {
  public:
    static constexpr float kFollowSpeed = 10.0f;
    static constexpr float kTopMargin = 1.8f;

    static CameraManager* Instance() { return instance_.Get(); }

    Engine::Camera& GetCamera() { return camera_; }
    const Engine::Camera& GetCamera() const { return camera_; }
    void SetWalls(Engine::GameObject* left, Engine::GameObject* right) {
        _leftBorder = left;
        _rightBorder = right;
    }
    void SetPivots(Engine::GameObject* topPivot, Engine::GameObject* cameraPivot) {
        _topPivot = topPivot;
        _cameraPivot = cameraPivot;
    }
    // Keeps a child of the rig at a fixed height above the bottom edge of the view (or
    // below its top edge), whatever the screen's aspect; placed again by SetSize.
    void AnchorToBottom(Engine::GameObject* child, float height);
    void AnchorToTop(Engine::GameObject* child, float depth);

    // Once per scene: the half-height for a layout spanning columnSpan columns; the top
    // of the view stays where it was.
    void SetSize(int columnSpan);
    // (top right, bottom left) of the flight bounds.
    std::pair<Engine::Vector2, Engine::Vector2> GetScreenBounds() const;
    void SetupWalls();
    // Targets the lowest bubble of the board; an empty board keeps the last target.
    void CheckLowestBubble(const std::vector<std::vector<Bubble*>>& board);
    // The rig rests: on its destination, or held back by the top margin.
    bool IsSettled() const;
    float TargetY() const { return _targetY; }
    float TopBubbleY() const { return _topBubbleY; }

    // The view follows the screen's pixel size (window or virtual screen), so touches
    // and drawing convert through the same camera.
    void SyncScreen();

    void Awake() override;
    // The game's camera is the main one while the scene runs: floating score numbers and
    // other screen overlays see the world through it.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    struct Anchor {
        Engine::GameObject* child;
        bool fromTop;
        float offset;
    };
    bool MayMove() const;
    void Follow(float deltaTime);
    void PlaceAnchors();
    void SyncCamera();

    inline static Engine::SceneSingleton<CameraManager> instance_;
    Engine::Camera camera_;
    Engine::Camera* previousMain_ = nullptr;
    Engine::GameObject* _topPivot = nullptr;
    Engine::GameObject* _cameraPivot = nullptr;
    Engine::GameObject* _leftBorder = nullptr;
    Engine::GameObject* _rightBorder = nullptr;
    std::vector<Anchor> anchors_;
    float _targetY = 0.0f;
    float _topBubbleY = 0.0f;
    bool hasTarget_ = false;
    bool _sizeDone = false;
};

}  // namespace Velmora::Bubble

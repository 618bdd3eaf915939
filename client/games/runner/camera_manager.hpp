#pragma once

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

namespace Velmora {
class GameSO;
}

namespace Velmora::Runner {

class PlayerController;

// Follows the runner from behind: its lane side (by a bounded offset), its ground
// height (lowered in tunnels; the runner's own height during a bumper launch) and z.
class CameraManager : public Engine::Component {
  public:
    explicit CameraManager(PlayerController* target) : _target(target) {}

    void Start() override;
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

    void Initialize(GameSO* gameData);
    void ResetCamera();
    void OnChangedLane(float laneXPosition);
    void OnBumper(bool state) { _followAtY = state; }
    void OnToggleTunnelCamera(bool state) { _inTunnel = state; }

    bool IsFollowing() const { return _isMoving; }
    bool InTunnel() const { return _inTunnel; }
    bool FollowsHeight() const { return _followAtY; }
    float FollowXPosition() const { return _followXPosition; }

    bool _followAtX = false;
    float _maximumXOffset = 0.5f;
    Engine::Vector3 _startOffset{0, 3.0f, -7.5f};
    float _startSmoothTime = 0.2f;
    Engine::Vector3 _offset{0, 3.0f, -7.5f};
    float _smoothTime = 0.25f;
    float _heightRemoved = 1.5f;

  private:
    PlayerController* _target;
    bool _followAtY = false;
    Engine::Vector3 velocity{};
    float _followXPosition = 0.0f;
    bool _inTunnel = false;
    bool _isMoving = false;
    float _originalSmoothTime = 0.25f;
};

}  // namespace Velmora::Runner

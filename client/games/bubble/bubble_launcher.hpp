#pragma once

#include "client/games/bubble/raycast_manager.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"

namespace Velmora::Bubble {

class Bubble;

// The flight of a shot bubble along its cast path, moved every physics step and recast
// every frame from the launch origin, then the landing in the path's cell.
class BubbleLauncher : public Engine::Component {
  public:
    void Initialize(Bubble& bubble, float speed);
    void LaunchBubble(const RaycastData& raycastData, Engine::Vector2 pos, Engine::Vector2 dir);
    bool IsLaunched() const { return _isLaunched; }
    const RaycastData& Path() const { return _raycastData; }
    // Drops the flight (the bubble went back to its pool).
    void Cancel();

    void Update() override;
    void FixedUpdate() override;

  private:
    Engine::Vector2 GetDirection();
    void MoveBubble();
    void StopBubble(Bubble* bubbleCollided);
    void LaunchFinished();

    Bubble* _bubble = nullptr;
    float _speed = 15.0f;
    Engine::Vector2 _direction{};
    RaycastData _raycastData;
    int _pointIndex = -1;
    bool _isLaunched = false;
    bool _stopped = false;
    Engine::Vector2 _pos{};
    Engine::Vector2 _dir{};
    Engine::ObjectRef<Bubble> _touched;
};

}  // namespace Velmora::Bubble

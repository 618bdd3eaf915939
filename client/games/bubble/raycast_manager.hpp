#pragma once

#include <vector>

#include "client/games/bubble/model/grid_position.hpp"
#include "engine/math/vector.hpp"
#include "engine/physics2d/cast_hit2d.hpp"

namespace Velmora::Engine {
class GameObject;
}

namespace Velmora::Bubble {

// One aim cast: the path's hits and the landing cell.
struct RaycastData {
    GridPosition gridPositionNearBubble{};
    std::vector<Engine::CastHit2D> hits;
    std::vector<Engine::Vector2> points;
    Engine::Vector2 screenTouchPosition{};
    Engine::Vector2 worldTouchPosition{};
    // The path ends on a bubble or the ceiling, and its landing cell is free.
    bool IsLandable() const;
};

class RaycastManager {
  public:
    static constexpr int MaxBounces = 10;
    static constexpr float kCastRadius = 0.2f;
    static constexpr float kMaxDistance = 100.0f;

    static RaycastData RaycastHit2D(Engine::Vector2 origin, Engine::Vector2 direction,
                                    const Engine::GameObject* ignoreObject);
    static void GetCircleCastsData(Engine::Vector2 origin, Engine::Vector2 direction,
                                   float maxDistance, float radius, int bounces, GridPosition& cell,
                                   const Engine::GameObject* ignoreObject,
                                   std::vector<Engine::CastHit2D>& hits);
};

}  // namespace Velmora::Bubble

#pragma once

#include "engine/physics2d/collider2d.hpp"

namespace Velmora::Engine {

// A segment between two points given relative to the object's position.
class EdgeCollider2D : public Collider2D {
  public:
    EdgeCollider2D() : Collider2D(Shape::Edge) {}
    Vector2 PointA() const { return pointA_; }
    Vector2 PointB() const { return pointB_; }
    void SetPoints(Vector2 a, Vector2 b);
};

}  // namespace Velmora::Engine

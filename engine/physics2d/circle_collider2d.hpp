/*
 * A circle around the object's position plus the offset, with its radius stored in Collider2D.
 */
#pragma once

#include "engine/physics2d/collider2d.hpp"

namespace Velmora::Engine {

class CircleCollider2D : public Collider2D {
  public:
    CircleCollider2D() : Collider2D(Shape::Circle) {}
    float Radius() const { return radius_; }
    void SetRadius(float radius);
};

}  // namespace Velmora::Engine

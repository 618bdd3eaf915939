#pragma once

#include "engine/physics2d/collider2d.hpp"

namespace Velmora::Engine {

// An axis-aligned box around the object's position plus the offset.
class BoxCollider2D : public Collider2D {
  public:
    BoxCollider2D() : Collider2D(Shape::Box) {}
    Vector2 Size() const { return size_; }
    void SetSize(Vector2 size);
};

}  // namespace Velmora::Engine

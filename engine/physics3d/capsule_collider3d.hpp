#pragma once

#include "engine/physics3d/collider3d.hpp"

namespace Velmora::Engine {

// A capsule along the local y axis; the height includes both caps.
class CapsuleCollider3D : public Collider3D {
  public:
    CapsuleCollider3D() : Collider3D(Shape::Capsule) {}
    float Radius() const { return radius_; }
    float Height() const { return height_; }
    void SetDimensions(float radius, float height) {
        radius_ = radius;
        height_ = height;
        MarkShapeDirty();
    }

  protected:
    std::unique_ptr<btCollisionShape> BuildShape() const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

}  // namespace Velmora::Engine

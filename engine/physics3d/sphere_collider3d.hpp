/*
 * Sphere collider that keeps only a radius and marks its shape dirty when that changes.
 */
#pragma once

#include "engine/physics3d/collider3d.hpp"

namespace Velmora::Engine {

class SphereCollider3D : public Collider3D {
  public:
    SphereCollider3D() : Collider3D(Shape::Sphere) {}
    float Radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        // BuildShape copies the radius into the shape, so an already built one would keep the old
        // size.
        MarkShapeDirty();
    }

  protected:
    std::unique_ptr<btCollisionShape> BuildShape() const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace Velmora::Engine

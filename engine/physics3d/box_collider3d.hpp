/*
 * A box shape that keeps its full size, not half extents; changing the size marks the shape dirty,
 * so a later sync rebuilds it.
 */
#pragma once

#include "engine/physics3d/collider3d.hpp"

namespace Velmora::Engine {

class BoxCollider3D : public Collider3D {
  public:
    BoxCollider3D() : Collider3D(Shape::Box) {}
    // Full size along each local axis.
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 size) {
        size_ = size;
        MarkShapeDirty();
    }

  protected:
    std::unique_ptr<btCollisionShape> BuildShape() const override;

  private:
    Vector3 size_{1.0f, 1.0f, 1.0f};
};

}  // namespace Velmora::Engine

#pragma once

#include <vector>

#include "engine/physics3d/collider3d.hpp"

class btTriangleMesh;

namespace Velmora::Engine {

// A static triangle mesh in the object's local space (three indices per triangle).
class MeshCollider3D : public Collider3D {
  public:
    MeshCollider3D();
    ~MeshCollider3D() override;
    void SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices);

  protected:
    std::unique_ptr<btCollisionShape> BuildShape() const override;

  private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
    mutable std::unique_ptr<btTriangleMesh> mesh_;
};

}  // namespace Velmora::Engine

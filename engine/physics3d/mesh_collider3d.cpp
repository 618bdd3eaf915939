/*
 * Turns an indexed triangle list into a Bullet collision shape. SetTriangles takes over the arrays
 * and marks the shape dirty; a later sync by the world calls BuildShape.
 */
#include "engine/physics3d/mesh_collider3d.hpp"

#include <btBulletCollisionCommon.h>

namespace Velmora::Engine {

MeshCollider3D::MeshCollider3D() : Collider3D(Shape::Mesh) {}
MeshCollider3D::~MeshCollider3D() = default;

void MeshCollider3D::SetTriangles(std::vector<Vector3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> MeshCollider3D::BuildShape() const {
    // The Bullet mesh shape refers to this triangle data without owning it, so the member keeps it
    // alive.
    mesh_ = std::make_unique<btTriangleMesh>();
    auto at = [this](int i) {
        const Vector3& v = vertices_.at(static_cast<std::size_t>(i));
        return btVector3(v.x, v.y, v.z);
    };
    // Leftover indices are ignored, so 7 of them give two triangles; an index outside the vertices
    // makes at() throw.
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3)
        mesh_->addTriangle(at(indices_[i]), at(indices_[i + 1]), at(indices_[i + 2]));
    if (mesh_->getNumTriangles() == 0) {
        // An empty mesh still needs a shape; a point-sized sphere collides with nothing real.
        return std::make_unique<btSphereShape>(0.0f);
    }
    return std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
}

}  // namespace Velmora::Engine

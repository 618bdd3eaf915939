#include "engine/physics3d/box_collider3d.hpp"

#include <btBulletCollisionCommon.h>

namespace Velmora::Engine {

std::unique_ptr<btCollisionShape> BoxCollider3D::BuildShape() const {
    auto shape =
        std::make_unique<btBoxShape>(btVector3(size_.x * 0.5f, size_.y * 0.5f, size_.z * 0.5f));
    // Exact boxes: no collision margin rounding the corners outwards.
    shape->setMargin(0.0f);
    return shape;
}

}  // namespace Velmora::Engine

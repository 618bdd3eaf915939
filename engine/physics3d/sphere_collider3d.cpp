/*
 * Turns the stored radius into a new Bullet sphere that the caller owns.
 */
#include "engine/physics3d/sphere_collider3d.hpp"

#include <btBulletCollisionCommon.h>

namespace Velmora::Engine {

std::unique_ptr<btCollisionShape> SphereCollider3D::BuildShape() const {
    return std::make_unique<btSphereShape>(radius_);
}

}  // namespace Velmora::Engine

/*
 * Builds a Bullet capsule, whose height leaves out the caps: radius 0.5 and height 2 give 1.
 */
#include "engine/physics3d/capsule_collider3d.hpp"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace Velmora::Engine {

std::unique_ptr<btCollisionShape> CapsuleCollider3D::BuildShape() const {
    return std::make_unique<btCapsuleShape>(radius_, std::max(0.0f, height_ - 2.0f * radius_));
}

}  // namespace Velmora::Engine

/*
 * Ties a collider's life to the collision world: enabling registers it, disabling or destroying it
 * takes it out, and its bounds are computed from the Bullet shape at the last synced pose.
 */
#include "engine/physics3d/collider3d.hpp"

#include <btBulletCollisionCommon.h>

#include "engine/physics3d/physics3d_world.hpp"

namespace Velmora::Engine {

void Collider3D::NativeDeleter::operator()(btCollisionShape* shape) const {
    delete shape;
}
void Collider3D::NativeDeleter::operator()(btCollisionObject* object) const {
    delete object;
}

Collider3D::~Collider3D() {
    // Disabling has already cleared the flag, so a disabled collider is not unregistered twice.
    if (inWorld_) Physics3DWorld::Get().Unregister(*this);
}

void Collider3D::OnEnable() {
    Physics3DWorld::Get().Register(*this);
}
void Collider3D::OnDisable() {
    Physics3DWorld::Get().Unregister(*this);
}

Vector3 Collider3D::BoundsMin() const {
    // Both are null until the first registration, which gives zero bounds.
    if (!btObject_ || !btShape_) return {};
    btVector3 lo, hi;
    btShape_->getAabb(btObject_->getWorldTransform(), lo, hi);
    return {lo.x(), lo.y(), lo.z()};
}

Vector3 Collider3D::BoundsMax() const {
    if (!btObject_ || !btShape_) return {};
    btVector3 lo, hi;
    btShape_->getAabb(btObject_->getWorldTransform(), lo, hi);
    return {hi.x(), hi.y(), hi.z()};
}

}  // namespace Velmora::Engine

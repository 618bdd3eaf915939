/*
 * Stores body settings and requests for the physics world to carry out. Type, mass and gravity
 * scale reach Box2D at once when a Box2D body exists, otherwise on registration. Forces and
 * velocities wait in pending fields for the next Step.
 */
#include "engine/physics2d/body2d.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics2d/collider2d.hpp"
#include "engine/physics2d/physics2d_world.hpp"

namespace Velmora::Engine {

void Body2D::SetBodyType(BodyType2D type) {
    type_ = type;
    ApplyType();
}

void Body2D::SetKinematic() {
    SetBodyType(BodyType2D::Kinematic);
    for (Collider2D* c : GetGameObject().GetComponents<Collider2D>()) {
        // A changed flag marks the collider dirty; its fixture is rebuilt at the next sync.
        c->SetTrigger(true);
        c->SetEnabled(true);
    }
}

void Body2D::SetDynamic() {
    SetBodyType(BodyType2D::Dynamic);
    for (Collider2D* c : GetGameObject().GetComponents<Collider2D>()) {
        c->SetTrigger(false);
        c->SetEnabled(true);
    }
}

void Body2D::DisableCollider() {
    SetBodyType(BodyType2D::Kinematic);
    for (Collider2D* c : GetGameObject().GetComponents<Collider2D>()) c->SetEnabled(false);
}

bool Body2D::IsColliderEnabled() const {
    for (Collider2D* c : GetGameObject().GetComponents<Collider2D>()) {
        if (c->Enabled()) return true;
    }
    return false;
}

void Body2D::AddForce(Vector2 force) {
    // Calls add up until Step: (1, 0) and (2, 0) push as (3, 0). Step discards the sum for a body
    // that isn't dynamic.
    pendingForce_ += force;
}

void Body2D::SetVelocity(Vector2 velocity) {
    pendingVelocity_ = velocity;
    hasPendingVelocity_ = true;
}

void Body2D::SetMass(float mass) {
    // Zero, negative and NaN masses become 1.
    mass_ = mass > 0.0f ? mass : 1.0f;
    ApplyMass();
}

void Body2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    ApplyType();
}

void Body2D::OnEnable() {
    Physics2DWorld::Get().Register(*this);
}
void Body2D::OnDisable() {
    Physics2DWorld::Get().Unregister(*this);
}

}  // namespace Velmora::Engine

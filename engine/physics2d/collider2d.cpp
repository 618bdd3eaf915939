/*
 * Records collider settings and marks the shape dirty, leaving the fixture rebuild to the physics
 * world's next sync, and joins or leaves that world as the component is enabled or disabled.
 */
#include "engine/physics2d/collider2d.hpp"

#include "engine/core/game_object.hpp"
#include "engine/physics2d/body2d.hpp"
#include "engine/physics2d/physics2d_world.hpp"

namespace Velmora::Engine {

void Collider2D::SetTrigger(bool trigger) {
    // An unchanged flag returns early and spares a rebuild.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeDirty_ = true;
}

void Collider2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    shapeDirty_ = true;
}

Body2D* Collider2D::AttachedBody() const {
    Body2D* body = GetGameObject().GetComponent<Body2D>();
    // A disabled Body2D counts as none.
    return body && body->IsActiveAndEnabled() ? body : nullptr;
}

Vector2 Collider2D::WorldCenter() const {
    Vector3 p = GetGameObject().GetTransform().Position();
    return Vector2{p.x, p.y} + offset_;
}

void Collider2D::OnEnable() {
    Physics2DWorld::Get().Register(*this);
}
void Collider2D::OnDisable() {
    Physics2DWorld::Get().Unregister(*this);
}

}  // namespace Velmora::Engine

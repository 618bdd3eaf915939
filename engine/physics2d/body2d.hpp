#pragma once

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

class b2Body;

namespace Velmora::Engine {

enum class BodyType2D { Static, Kinematic, Dynamic };

// The rigid body of an object. Static and kinematic bodies follow the object's
// transform (read before every step and query); a dynamic body is simulated and
// writes its position back after each step. Moving a dynamic object's transform
// by hand teleports the body. Rotation is not simulated (bodies keep a fixed angle).
class Body2D : public Component {
  public:
    BodyType2D BodyType() const { return type_; }
    void SetBodyType(BodyType2D type);

    // Kinematic, with every collider of the object enabled as a trigger.
    void SetKinematic();
    // Dynamic, with every collider of the object enabled and solid.
    void SetDynamic();
    // Kinematic, with every collider of the object disabled.
    void DisableCollider();
    // Some collider of the object is enabled.
    bool IsColliderEnabled() const;

    // The force acts during the next physics step only (as an impulse of force x step).
    void AddForce(Vector2 force);
    Vector2 Velocity() const;
    void SetVelocity(Vector2 velocity);
    // The mass a dynamic body gets whatever its colliders' sizes; 1 by default.
    float Mass() const { return mass_; }
    void SetMass(float mass);
    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Physics2DWorld;

    void ApplyType();
    void ApplyMass();

    BodyType2D type_ = BodyType2D::Static;
    float mass_ = 1.0f;
    float gravityScale_ = 1.0f;
    Vector2 pendingForce_{};
    Vector2 pendingVelocity_{};
    bool hasPendingVelocity_ = false;
    b2Body* body_ = nullptr;
    Vector2 lastSynced_{};
    bool synced_ = false;
};

}  // namespace Velmora::Engine

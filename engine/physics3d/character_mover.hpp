#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

namespace Velmora::Engine {

// A kinematic character mover on capsule sweep tests. The object's origin is the
// capsule's bottom. Move lifts the capsule by the step offset, moves it along the
// horizontal part of the motion sliding along what it meets, then brings it down
// by the step offset plus any downward motion, landing on what supports it. So it
// runs over seams and small steps without snagging and falls off real gaps.
// Triggers and the object's own colliders are never obstacles.
class CharacterMover : public Component {
  public:
    enum CollisionFlags : unsigned { None = 0, Sides = 1, Above = 2, Below = 4 };

    float Radius() const { return radius_; }
    float Height() const { return height_; }
    void SetDimensions(float radius, float height) {
        radius_ = radius;
        height_ = height;
    }
    float StepOffset() const { return stepOffset_; }
    void SetStepOffset(float offset) { stepOffset_ = offset; }
    std::uint32_t CollisionMask() const { return mask_; }
    void SetCollisionMask(std::uint32_t mask) { mask_ = mask; }

    // Moves by motion, resolving collisions. Returns what was touched (CollisionFlags).
    unsigned Move(Vector3 motion);
    // Puts the character at position; the next Move starts from there.
    void Teleport(Vector3 position);
    // The last Move ended standing on something.
    bool IsGrounded() const { return grounded_; }

  private:
    // Sweeps the capsule from its bottom at `from` along `motion`; returns the
    // reached bottom position. Sets hit/normal when something stopped it.
    Vector3 Sweep(Vector3 from, Vector3 motion, bool& hit, Vector3& normal) const;

    float radius_ = 0.4f;
    float height_ = 1.8f;
    float stepOffset_ = 0.3f;
    float skin_ = 0.01f;
    std::uint32_t mask_ = 0xFFFFFFFFu;
    bool grounded_ = false;
};

}  // namespace Velmora::Engine

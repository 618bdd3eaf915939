#pragma once

#include <cstdint>

#include "engine/math/vector.hpp"

namespace Velmora::Engine {

class GameObject;

// Position, rotation and scale of a GameObject relative to its parent. World
// values compose up the parent chain (scale is applied first, then rotation,
// then translation). The hierarchy itself lives on GameObject; SetParent here
// and there is the same operation.
//
// The world position, rotation and scale are kept until this transform or one of
// its ancestors changes: a change marks the transform and its descendants stale,
// and the next read composes the chain again, exactly as before.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *owner_; }
    Transform* Parent() const;
    // Moves the object under parent (nullptr: a root of its scene). With
    // keepWorld the world position, rotation and scale stay as they were.
    void SetParent(Transform* parent, bool keepWorld = true);

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 position) {
        localPosition_ = position;
        MarkStale(true, false);
    }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion rotation) {
        localRotation_ = rotation;
        MarkStale(false, true);
    }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale) {
        localScale_ = scale;
        MarkStale(false, true);
    }

    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    // World scale as the product of the local scales up the chain.
    Vector3 LossyScale() const;

    // Local point (in this transform's space) to world, and back.
    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    // Directions are rotated only.
    Vector3 TransformDirection(Vector3 localDirection) const;
    Vector3 InverseTransformDirection(Vector3 worldDirection) const;

    Vector3 Right() const { return TransformDirection({1, 0, 0}); }
    Vector3 Up() const { return TransformDirection({0, 1, 0}); }
    Vector3 Forward() const { return TransformDirection({0, 0, 1}); }

    // Moves by a world offset.
    void Translate(Vector3 worldOffset) { SetPosition(Position() + worldOffset); }
    // Rotates by Euler degrees about the local axes.
    void Rotate(Vector3 eulerDegrees) {
        localRotation_ = localRotation_ * Quaternion::Euler(eulerDegrees);
        MarkStale(false, true);
    }

    // Changes whenever the world values may have changed (this transform, an ancestor or
    // the parent itself): a reader that kept them compares it to know it need not read again.
    std::uint64_t WorldVersion() const { return worldVersion_; }
    // This transform and its descendants must compose their world values again (reparenting
    // calls it).
    void MarkWorldStale() { MarkStale(true, true); }
    // Counts the transforms that went stale, all of them together: while it stays the
    // same, no world value of any transform changed.
    static std::uint64_t WorldChangeCount();

  private:
    Vector3 ToParentSpace(Vector3 localPoint) const;
    Vector3 FromParentSpace(Vector3 parentPoint) const;
    // Its own world position depends on its parent and local position only, its rotation
    // and scale on its parent and local rotation and scale; descendants depend on all.
    void MarkStale(bool position, bool orientation);
    // Composes the world values when stale; the ancestors are brought up to date first, so a
    // fresh transform never sits under a stale one.
    void RefreshWorld() const;

    GameObject* owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_ = Vector3::One();
    mutable Vector3 worldPosition_{};
    mutable Quaternion worldRotation_{};
    mutable Vector3 worldScale_ = Vector3::One();
    // Stale world position; stale world rotation and scale. Either one stale means every
    // descendant is wholly stale.
    mutable bool positionStale_ = true;
    mutable bool orientationStale_ = true;
    std::uint64_t worldVersion_ = 0;
};

}  // namespace Velmora::Engine

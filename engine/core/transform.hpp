#pragma once

#include "engine/math/vector.hpp"

namespace Velmora::Engine {

class GameObject;

// Position, rotation and scale of a GameObject relative to its parent. World
// values compose up the parent chain (scale is applied first, then rotation,
// then translation). The hierarchy itself lives on GameObject; SetParent here
// and there is the same operation.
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
    void SetLocalPosition(Vector3 position) { localPosition_ = position; }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion rotation) { localRotation_ = rotation; }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale) { localScale_ = scale; }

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
    }

  private:
    Vector3 ToParentSpace(Vector3 localPoint) const;
    Vector3 FromParentSpace(Vector3 parentPoint) const;

    GameObject* owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_ = Vector3::One();
};

}  // namespace Velmora::Engine

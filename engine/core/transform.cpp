/*
 * Computes world position, rotation and scale on demand by walking up the parent chain; only local
 * values are stored, so nothing has to be updated when a parent moves. Points pass through one
 * level at a time with ToParentSpace and FromParentSpace, and the world setters convert their
 * argument into the parent's space before storing it. Parent links are read from the owning
 * GameObjects.
 */
#include "engine/core/transform.hpp"

#include "engine/core/game_object.hpp"

namespace Velmora::Engine {

namespace {

// An axis scaled to 0 has no inverse; it yields 0 instead of infinity or NaN.
float SafeDivide(float value, float by) {
    return by != 0.0f ? value / by : 0.0f;
}

Vector3 DivideEach(Vector3 v, Vector3 by) {
    return {SafeDivide(v.x, by.x), SafeDivide(v.y, by.y), SafeDivide(v.z, by.z)};
}

}  // namespace

Transform* Transform::Parent() const {
    GameObject* parent = owner_->Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    owner_->SetParent(parent ? &parent->GetGameObject() : nullptr, keepWorld);
}

Vector3 Transform::ToParentSpace(Vector3 localPoint) const {
    return localRotation_ * Vector3::Scale(localScale_, localPoint) + localPosition_;
}

// Undoes ToParentSpace in reverse order. With no rotation, scale 2 and position 5, local 3 maps to
// 11, and (11 - 5) / 2 gives 3 again.
Vector3 Transform::FromParentSpace(Vector3 parentPoint) const {
    return DivideEach(localRotation_.Inverse() * (parentPoint - localPosition_), localScale_);
}

Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 position) {
    const Transform* parent = Parent();
    localPosition_ = parent ? parent->InverseTransformPoint(position) : position;
}

Quaternion Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? parent->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion rotation) {
    const Transform* parent = Parent();
    // Solves parent * local = rotation for local; the inverse must stand on the left because
    // quaternion products do not commute.
    localRotation_ = parent ? parent->Rotation().Inverse() * rotation : rotation;
}

Vector3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? Vector3::Scale(parent->LossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    Vector3 inParent = ToParentSpace(localPoint);
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    const Transform* parent = Parent();
    // The recursion reaches the root first, so the outermost transform is undone before the inner
    // ones.
    Vector3 inParent = parent ? parent->InverseTransformPoint(worldPoint) : worldPoint;
    return FromParentSpace(inParent);
}

Vector3 Transform::TransformDirection(Vector3 localDirection) const {
    return Rotation() * localDirection;
}

Vector3 Transform::InverseTransformDirection(Vector3 worldDirection) const {
    return Rotation().Inverse() * worldDirection;
}

}  // namespace Velmora::Engine

/*
 * Composes world values from the local ones up the parent chain and caches them. Setters write
 * only local values and call MarkStale, which flags the subtree and bumps the version counters; a
 * world getter calls RefreshWorld, which brings the ancestors up to date before itself. Point
 * conversions bypass the cache and walk the local values of the chain.
 */
#include "engine/core/transform.hpp"

#include "engine/core/game_object.hpp"

namespace Velmora::Engine {

namespace {

float SafeDivide(float value, float by) {
    // An axis scaled to 0 has lost its coordinate, so the way back gives 0 there instead of
    // infinity or NaN.
    return by != 0.0f ? value / by : 0.0f;
}

Vector3 DivideEach(Vector3 v, Vector3 by) {
    return {SafeDivide(v.x, by.x), SafeDivide(v.y, by.y), SafeDivide(v.z, by.z)};
}

std::uint64_t worldChanges = 0;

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

Vector3 Transform::FromParentSpace(Vector3 parentPoint) const {
    // Undoes ToParentSpace in reverse order: translation, then rotation, then scale.
    return DivideEach(localRotation_.Inverse() * (parentPoint - localPosition_), localScale_);
}

void Transform::MarkStale(bool position, bool orientation) {
    const bool newlyStale = (position && !positionStale_) || (orientation && !orientationStale_);
    // Already stale: the descendants are wholly stale already.
    if (!newlyStale) return;
    positionStale_ = positionStale_ || position;
    orientationStale_ = orientationStale_ || orientation;
    ++worldVersion_;
    ++worldChanges;
    // Children get both flags whichever one changed here. That keeps the rule that everything
    // under a stale transform is wholly stale, which the early return above relies on.
    for (std::size_t i = 0; i < owner_->ChildCount(); ++i)
        owner_->Child(i).GetTransform().MarkStale(true, true);
}

std::uint64_t Transform::WorldChangeCount() {
    return worldChanges;
}

void Transform::RefreshWorld() const {
    if (!positionStale_ && !orientationStale_) return;
    const Transform* parent = Parent();
    // The parent's cached rotation and scale are read directly below, so they must be fresh by
    // then.
    if (parent) parent->RefreshWorld();
    if (positionStale_) {
        worldPosition_ = parent ? parent->TransformPoint(localPosition_) : localPosition_;
    }
    if (orientationStale_) {
        worldRotation_ = parent ? parent->worldRotation_ * localRotation_ : localRotation_;
        worldScale_ = parent ? Vector3::Scale(parent->worldScale_, localScale_) : localScale_;
    }
    positionStale_ = false;
    orientationStale_ = false;
}

Vector3 Transform::Position() const {
    RefreshWorld();
    return worldPosition_;
}

void Transform::SetPosition(Vector3 position) {
    const Transform* parent = Parent();
    localPosition_ = parent ? parent->InverseTransformPoint(position) : position;
    MarkStale(true, false);
}

Quaternion Transform::Rotation() const {
    RefreshWorld();
    return worldRotation_;
}

void Transform::SetRotation(Quaternion rotation) {
    const Transform* parent = Parent();
    // World rotation is parent times local, so local is the parent's inverse times world.
    localRotation_ = parent ? parent->Rotation().Inverse() * rotation : rotation;
    MarkStale(false, true);
}

Vector3 Transform::LossyScale() const {
    RefreshWorld();
    return worldScale_;
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    Vector3 inParent = ToParentSpace(localPoint);
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    const Transform* parent = Parent();
    // The outermost ancestor is undone first, the reverse of the order in TransformPoint.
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

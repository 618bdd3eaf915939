#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

class btCollisionObject;
class btCollisionShape;

namespace Velmora::Engine {

// A 3D collision shape on an object, placed by the object's transform (position,
// rotation and lossy scale) at every physics step and query. Its layer is the
// object's layer, read each time, so layer changes take effect at once.
// A trigger has no physical response: the character mover passes through it and
// queries see it only when asked to. Overlaps involving a trigger are reported to
// the components of both objects (OnTriggerEnter / OnTriggerExit).
// The trigger pass looks for overlaps from kinematic colliders (those on objects
// that move: the player, a camera probe); two colliders that never move are not
// paired, which keeps static scenery free.
class Collider3D : public Component {
  public:
    enum class Shape { Box, Sphere, Capsule, Mesh };

    ~Collider3D() override;

    Shape ShapeKind() const { return shape_; }
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger) { isTrigger_ = trigger; }
    bool IsKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic) {
        isKinematic_ = kinematic;
        ++settingsChanges_;
    }
    // Offset of the shape's centre in the object's local space.
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 center) {
        center_ = center;
        ++settingsChanges_;
    }

    // The shape's world-space bounds, as of the last sync.
    Vector3 BoundsMin() const;
    Vector3 BoundsMax() const;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    explicit Collider3D(Shape shape) : shape_(shape) {}
    void MarkShapeDirty() {
        shapeDirty_ = true;
        ++settingsChanges_;
    }
    // Builds the unscaled shape; the world applies the object's scale.
    virtual std::unique_ptr<btCollisionShape> BuildShape() const = 0;

  private:
    friend class Physics3DWorld;

    Shape shape_;
    bool isTrigger_ = false;
    bool isKinematic_ = false;
    Vector3 center_{};
    bool shapeDirty_ = true;
    // Deleters defined where the Bullet types are complete.
    struct NativeDeleter {
        void operator()(btCollisionShape* shape) const;
        void operator()(btCollisionObject* object) const;
    };
    std::unique_ptr<btCollisionShape, NativeDeleter> btShape_;
    std::unique_ptr<btCollisionObject, NativeDeleter> btObject_;
    bool inWorld_ = false;
    // The pose of the last sync: an unchanged collider needs no broadphase update.
    Vector3 syncedPosition_{};
    Quaternion syncedRotation_{};
    Vector3 syncedScale_{};
    bool synced_ = false;
    // The transform's world version and the centre read at the last sync: while both are
    // the same, the pose is not even read again.
    std::uint64_t syncedWorldVersion_ = 0;
    Vector3 syncedCenter_{};
    // Counts changes of any collider's centre, shape or kinematic flag: with the transforms'
    // change count, it tells the world when a sync has nothing to do.
    static inline std::uint64_t settingsChanges_ = 0;
};

}  // namespace Velmora::Engine

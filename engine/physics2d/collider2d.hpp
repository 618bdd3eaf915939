#pragma once

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

class b2Body;
class b2Fixture;

namespace Velmora::Engine {

class Body2D;

// A 2D collision shape on an object. It joins the Body2D of its own object, or a
// static body of its own when the object has none. Its category is the object's
// layer (read at every step and query, so layer changes take effect at once).
// A trigger collider has no physical response; overlaps involving a trigger are
// reported to both objects by OnTriggerEnter2D / OnTriggerExit2D. The shape does
// not scale with the transform.
class Collider2D : public Component {
  public:
    enum class Shape { Circle, Box, Edge };

    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    Vector2 Offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    Shape ShapeKind() const { return shape_; }

    // The Body2D this collider belongs to, or nullptr for a collider on its own static body.
    Body2D* AttachedBody() const;
    // The point of the collider nearest to a world point (the point itself when inside).
    Vector2 ClosestPoint(Vector2 point) const;
    // The collider's centre in the world.
    Vector2 WorldCenter() const;

    void OnEnable() override;
    void OnDisable() override;

  protected:
    explicit Collider2D(Shape shape) : shape_(shape) {}
    // A shape parameter changed: the fixture is rebuilt at the next step or query.
    void MarkShapeDirty() { shapeDirty_ = true; }

  private:
    friend class Physics2DWorld;
    friend class CircleCollider2D;
    friend class BoxCollider2D;
    friend class EdgeCollider2D;

    Shape shape_;
    bool isTrigger_ = false;
    Vector2 offset_{};
    float radius_ = 0.5f;
    Vector2 size_{1.0f, 1.0f};
    Vector2 pointA_{-0.5f, 0.0f};
    Vector2 pointB_{0.5f, 0.0f};

    bool shapeDirty_ = true;
    int category_ = -1;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;
    // The object's body, looked up again only when its components change.
    Body2D* bodyLookup_ = nullptr;
    std::uint64_t bodyLookupVersion_ = ~0ull;
    Vector2 ownBodySynced_{};
    bool ownBodyPlaced_ = false;
};

}  // namespace Velmora::Engine

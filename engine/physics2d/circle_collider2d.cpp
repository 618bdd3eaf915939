/*
 * Changes the radius and leaves the fixture rebuild to the next sync.
 */
#include "engine/physics2d/circle_collider2d.hpp"

namespace Velmora::Engine {

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    MarkShapeDirty();
}

}  // namespace Velmora::Engine

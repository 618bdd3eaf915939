/*
 * Changes both end points together, so one fixture rebuild covers them.
 */
#include "engine/physics2d/edge_collider2d.hpp"

namespace Velmora::Engine {

void EdgeCollider2D::SetPoints(Vector2 a, Vector2 b) {
    pointA_ = a;
    pointB_ = b;
    MarkShapeDirty();
}

}  // namespace Velmora::Engine

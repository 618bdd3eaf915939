/*
 * Changes the box size and leaves the fixture rebuild to the next sync.
 */
#include "engine/physics2d/box_collider2d.hpp"

namespace Velmora::Engine {

void BoxCollider2D::SetSize(Vector2 size) {
    size_ = size;
    MarkShapeDirty();
}

}  // namespace Velmora::Engine

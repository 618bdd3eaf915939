/*
 * Plain result record for one ray hit; a default one has a null collider.
 */
#pragma once

#include "engine/math/vector.hpp"

namespace Velmora::Engine {

class Collider3D;

struct RaycastHit3D {
    Collider3D* collider = nullptr;
    Vector3 point{};
    Vector3 normal{};
    float distance = 0.0f;
};

}  // namespace Velmora::Engine

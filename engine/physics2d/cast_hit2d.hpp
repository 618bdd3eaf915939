#pragma once

#include "engine/math/vector.hpp"

namespace Velmora::Engine {

class Collider2D;

// One hit of a circle cast. `centroid` is the cast circle's centre at contact;
// `normal` points from the surface towards that centre.
struct CastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 centroid;
    Vector2 normal;
    float distance = 0.0f;
    float fraction = 0.0f;
};

}  // namespace Velmora::Engine

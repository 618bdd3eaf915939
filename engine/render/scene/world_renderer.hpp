#pragma once

#include "engine/math/vector.hpp"

namespace Velmora::Engine {

class Camera;
class MeshRenderer;
class Renderer;
class SpriteRenderer;

// Draws the enabled sprite and mesh renderers through a camera: meshes first, their triangles
// sorted far to near, then sprites by sorting order. The bent world: a point d units beyond
// "_Distance" in front of the camera drops by _Curvature.x d^2 and shifts sideways by
// _Curvature.y d^2.
class WorldRenderer {
  public:
    static void Draw(Renderer& renderer, const Camera& camera);
    // The point as the bent world places it.
    static Vector3 Bend(Vector3 world, const Camera& camera);

    static void Register(SpriteRenderer& sprite);
    static void Unregister(SpriteRenderer& sprite);
    static void Register(MeshRenderer& mesh);
    static void Unregister(MeshRenderer& mesh);
};

}  // namespace Velmora::Engine

#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/vector.hpp"

namespace Velmora::Engine {

// Triangles in the object's local space with a colour per vertex.
struct Mesh {
    std::vector<Vector3> positions;
    std::vector<Color> colors;  // one per position; white when missing
    std::vector<int> indices;   // three per triangle

    // An axis-aligned box centred on the origin.
    static Mesh Box(Vector3 size, Color color);
    // A flat rectangle in the x-z plane (a floor), centred on the origin.
    static Mesh Quad(float width, float length, Color color);
};

// Draws a mesh through the camera, bent by the "_Curvature" and "_Distance" globals and tinted.
class MeshRenderer : public Component {
  public:
    const Mesh& GetMesh() const { return mesh_; }
    void SetMesh(Mesh mesh) {
        mesh_ = std::move(mesh);
        worldKept_ = false;
    }
    // The mesh's vertices in world space, kept until the transform or the mesh changes (most
    // of the world does not move from one frame to the next).
    const std::vector<Vector3>& WorldPositions() const;
    Color Tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    Mesh mesh_;
    Color tint_ = Color::White();
    mutable std::vector<Vector3> worldPositions_;
    mutable std::uint64_t worldVersion_ = 0;
    mutable bool worldKept_ = false;
};

}  // namespace Velmora::Engine

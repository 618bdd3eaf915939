#pragma once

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
    void SetMesh(Mesh mesh) { mesh_ = std::move(mesh); }
    Color Tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    Mesh mesh_;
    Color tint_ = Color::White();
};

}  // namespace Velmora::Engine

/*
 * Builds boxes with darker lower vertices and attaches meshes to objects.
 */
#include "client/games/runner/runner_meshes.hpp"

#include "engine/core/game_object.hpp"

namespace Velmora::Runner::RunnerMeshes {

using Engine::Color;
using Engine::Mesh;
using Engine::Vector3;

Mesh ShadedBox(Vector3 size, Color colour) {
    Mesh mesh = Mesh::Box(size, colour);
    for (std::size_t i = 0; i < mesh.positions.size() && i < mesh.colors.size(); ++i) {
        // Height is tested in the mesh's own space, so shade before AddMesh shifts the vertices.
        float shade = mesh.positions[i].y > 0 ? 1.0f : 0.65f;
        mesh.colors[i] = {colour.r * shade, colour.g * shade, colour.b * shade, colour.a};
    }
    return mesh;
}

Engine::MeshRenderer& AddMesh(Engine::GameObject& object, Mesh mesh, Vector3 offset) {
    // The offset goes into this by-value copy's vertices, leaving the object's transform alone.
    for (Vector3& p : mesh.positions) p += offset;
    auto& renderer = object.AddComponent<Engine::MeshRenderer>();
    renderer.SetMesh(std::move(mesh));
    return renderer;
}

}  // namespace Velmora::Runner::RunnerMeshes
